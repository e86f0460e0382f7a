# Installed layout:
#   bin/Orvane.dll, bin/Orvane.dll.debug         the library, stripped, and its debug information
#   bin/plugins/<name>.ift, <name>.ift.debug     the image plug-ins, the same way
#   bin/plugins/<name>.sft, <name>.sft.debug     the sound plug-ins, the same way
#   lib/libOrvane.dll.a                          the callers' import library
#   include/                                     the headers
#   lib/cmake/Orvane/                            the package: find_package(Orvane), and win32.cmake,
#                                                the toolchain to configure callers with
#   share/doc/Orvane/plugins/README.md           what the plug-ins read and write
#   share/doc/Orvane/docs/guide.md               the guide
#   share/doc/Orvane/examples/                   the examples it points to
#   share/doc/Orvane/reference/                  the reference, when ./dev docs has built it
include(CMakePackageConfigHelpers)

# What is installed is optimised and stripped; the debug information moves to a file beside
# each library, named by its .gnu_debuglink, where debuggers look for it. The build tree keeps
# its unstripped copies for the tests and their crash backtraces.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(WARNING "CMAKE_BUILD_TYPE is '${CMAKE_BUILD_TYPE}': cmake --install would install an unoptimised "
    "Orvane.dll (./dev configures RelWithDebInfo)")
endif()
set(ORVANE_DIST ${CMAKE_BINARY_DIR}/dist)
# orvane_stripped_copy(<target> <subfolder of bin>)
function(orvane_stripped_copy target folder)
  set(name $<TARGET_FILE_NAME:${target}>)
  set(out ${ORVANE_DIST}/${folder})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND i686-w64-mingw32-objcopy --only-keep-debug $<TARGET_FILE:${target}> ${out}/${name}.debug
    COMMAND i686-w64-mingw32-objcopy --strip-debug $<TARGET_FILE:${target}> ${out}/${name}
    # The link records the debug file's name and checksum; objcopy finds it from the working folder.
    COMMAND ${CMAKE_COMMAND} -E chdir ${out} i686-w64-mingw32-objcopy --add-gnu-debuglink=${name}.debug ${name}
    VERBATIM)
  install(FILES ${out}/${name} ${out}/${name}.debug DESTINATION bin/${folder})
endfunction()
# Called where each target is made (plugins/CMakeLists.txt for the plug-ins).
orvane_stripped_copy(OrvaneDll .)

install(FILES ${ORVANE_IMPORT_LIB} DESTINATION lib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ DESTINATION include FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/plugins/README.md DESTINATION share/doc/Orvane/plugins)
# The guide beside the examples it links to (../examples from docs/).
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md DESTINATION share/doc/Orvane/docs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/doc/Orvane/examples)
# The reference is built by ./dev docs beside the builds (build/docs), not by this build: it is
# installed when it is there.
set(ORVANE_REFERENCE_DIR ${CMAKE_BINARY_DIR}/../docs/html CACHE PATH "The reference built by ./dev docs")
install(CODE "
  if(EXISTS \"${ORVANE_REFERENCE_DIR}/index.html\")
    file(INSTALL \"${ORVANE_REFERENCE_DIR}/\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/Orvane/reference\")
  else()
    message(STATUS \"No reference at ${ORVANE_REFERENCE_DIR} (./dev docs builds it): not installed\")
  endif()")

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OrvaneConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake INSTALL_DESTINATION lib/cmake/Orvane)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

# The toolchain for callers: the build's own, plus the install prefix as a search root, so that
# a caller needs neither the source tree nor Orvane_DIR.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/win32.cmake)
file(READ ${CMAKE_SOURCE_DIR}/cmake/win32.cmake toolchain)
string(APPEND toolchain [=[

# Installed with Orvane in <prefix>/lib/cmake/Orvane: find_package searches only inside the
# search roots, so the prefix this file sits in becomes one of them.
get_filename_component(ORVANE_INSTALL_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${ORVANE_INSTALL_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ORVANE_INSTALL_PREFIX}")
]=])
file(WRITE ${CMAKE_BINARY_DIR}/package/win32.cmake "${toolchain}")

install(FILES ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake ${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
  ${CMAKE_BINARY_DIR}/package/win32.cmake ${CMAKE_SOURCE_DIR}/cmake/OrvaneCopyRuntime.cmake
  DESTINATION lib/cmake/Orvane)
