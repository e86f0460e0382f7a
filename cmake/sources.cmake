# Library sources, one folder per subsystem. Files that call the Windows API end in _win32.cpp
# and build only into the DLL; everything else builds in both.
set(ORVANE_SUBSYSTEMS surface palette drawing dib blit blit/kernels banks masks sprites window files filters sound platform)
set(ORVANE_PORTABLE_SOURCES)
set(ORVANE_WIN32_SOURCES)
foreach(dir IN LISTS ORVANE_SUBSYSTEMS)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(f IN LISTS found)
    if(f MATCHES "_win32\\.cpp$")
      list(APPEND ORVANE_WIN32_SOURCES ${f})
    elseif(f MATCHES "_host\\.cpp$")
      if(NOT ORVANE_WIN32)
        list(APPEND ORVANE_PORTABLE_SOURCES ${f})
      endif()
    else()
      list(APPEND ORVANE_PORTABLE_SOURCES ${f})
    endif()
  endforeach()
endforeach()

# Internal headers are found from the source root ("palette/palette_search.h"); public ones as "orvane/...".
set(ORVANE_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR})
