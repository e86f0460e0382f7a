# Run by ctest (cmake -P): install into a fresh prefix and check what is there, build the caller
# against the install twice (its CMake project with the package's toolchain, and the README's
# compiler line), and run both under Wine on a PNG made here. Last, a fault inside the stripped
# DLL shows whether Wine's debugger finds the separate debug file.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(NOT CONVERT)
  message(FATAL_ERROR "ImageMagick's convert-im6.q16 is missing (apt-get install imagemagick): it makes the PNG")
endif()

# A fresh prefix each run, so that nothing an earlier run installed can stand in.
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
set(raw ${WORK_DIR}/raw)
file(REMOVE_RECURSE ${WORK_DIR})
# Installed in one place and used from another: nothing in the package may name where it was
# installed.
set(installed ${WORK_DIR}/installed)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${installed})
file(RENAME ${installed} ${prefix})

# What a caller gets: the plug-ins beside the DLL, their README, the toolchain; the libraries
# stripped, each with its debug information in the file its debug link names.
set(plugins bmp.ift gif.ift jpeg.ift png.ift tga.ift wav.sft ogg.sft)
set(libraries bin/Orvane.dll)
foreach(p IN LISTS plugins)
  list(APPEND libraries bin/plugins/${p})
endforeach()
foreach(f IN LISTS libraries ITEMS share/doc/Orvane/plugins/README.md lib/cmake/Orvane/win32.cmake
          lib/cmake/Orvane/OrvaneConfig.cmake lib/libOrvane.dll.a include/orvane.h)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
foreach(f IN LISTS libraries)
  get_filename_component(name ${f} NAME)
  run("reading the sections of ${f}" ${OBJDUMP} -h ${prefix}/${f})
  if(output MATCHES "\\.debug_info")
    message(FATAL_ERROR "the installed ${f} still carries its debug information")
  endif()
  if(NOT output MATCHES "\\.gnu_debuglink")
    message(FATAL_ERROR "the installed ${f} has no debug link")
  endif()
  run("reading the sections of ${f}.debug" ${OBJDUMP} -h ${prefix}/${f}.debug)
  if(NOT output MATCHES "\\.debug_info" OR NOT output MATCHES "\\.debug_line")
    message(FATAL_ERROR "${f}.debug holds no debug information:\n${output}")
  endif()
  run("reading the debug link of ${f}" ${OBJDUMP} -s -j .gnu_debuglink ${prefix}/${f})
  string(REPLACE "." "\\." quoted "${name}")
  if(NOT output MATCHES "${quoted}\\.debug" AND NOT output MATCHES "${quoted}\\.de")
    message(FATAL_ERROR "the debug link of ${f} does not name ${name}.debug:\n${output}")
  endif()
endforeach()
# Optimised: the build that was installed is one of the optimising configurations.
file(STRINGS ${BUILD_DIR}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES "=(Release|RelWithDebInfo|MinSizeRel)$")
  message(FATAL_ERROR "the installed libraries come from an unoptimised build (${build_type})")
endif()
file(SIZE ${prefix}/bin/Orvane.dll stripped)
file(SIZE ${BUILD_DIR}/bin/Orvane.dll unstripped)
message(STATUS "Orvane.dll: ${unstripped} bytes in the build tree, ${stripped} installed")
file(READ ${prefix}/lib/cmake/Orvane/win32.cmake toolchain)
foreach(place "${SOURCE_DIR}" "${installed}")
  if(toolchain MATCHES "${place}")
    message(FATAL_ERROR "the installed toolchain refers to ${place}")
  endif()
endforeach()

# The picture: 8 x 4 of one colour with a 4 x 2 block of another at (2, 1).
set(picture ${WORK_DIR}/picture.png)
file(MAKE_DIRECTORY ${WORK_DIR})
run("making the PNG" ${CONVERT} -size 8x4 "xc:#102030" ( -size 4x2 "xc:#C04080" ) -geometry +2+1 -composite
  ${picture})
# What the caller must print: white, and the picture at (2, 3).
set(expected)
foreach(y RANGE 7)
  set(row "row ${y}:")
  foreach(x RANGE 11)
    math(EXPR px "${x} - 2")
    math(EXPR py "${y} - 3")
    if(px LESS 0 OR px GREATER 7 OR py LESS 0 OR py GREATER 3)
      string(APPEND row " ffffff")
    elseif(px GREATER_EQUAL 2 AND px LESS 6 AND py GREATER_EQUAL 1 AND py LESS 3)
      string(APPEND row " c04080")
    else()
      string(APPEND row " 102030")
    endif()
  endforeach()
  string(APPEND expected "${row}\n")
endforeach()

# The caller's output: the DLL bound, the PNG read by the plug-in copied beside it, its pixels.
function(check_caller exe)
  get_filename_component(dir ${exe} DIRECTORY)
  file(COPY ${picture} DESTINATION ${dir})
  execute_process(COMMAND ${EMULATOR} ${exe} picture.png WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${exe} failed (${rc}):\n${out}\n${err}")
  endif()
  foreach(line "Orvane ([0-9.]+|\\(version not given\\)) loaded: yes" "CompactHeap\\(0, 0\\) = 0" "font made: yes"
          "plug-ins loaded: 5, PNG from [^\n]*plugins\\\\png\\.ift" "loaded picture\\.png: 8x4, [0-9]+ bits, by filter FILTER_ID_PNG")
    if(NOT out MATCHES "${line}")
      message(FATAL_ERROR "the output of ${exe} lacks '${line}':\n${out}")
    endif()
  endforeach()
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${exe} drew other pixels. Expected:\n${expected}\nOutput:\n${out}")
  endif()
  # The plug-ins it used are the package's: the copies beside it are the installed files.
  foreach(p IN LISTS plugins)
    file(SHA256 ${dir}/plugins/${p} copied)
    file(SHA256 ${prefix}/bin/plugins/${p} installed)
    if(NOT copied STREQUAL installed)
      message(FATAL_ERROR "${dir}/plugins/${p} is not the installed plug-in")
    endif()
  endforeach()
  message(STATUS "${exe}:\n${out}")
endfunction()

# 1. The CMake project, configured with the package's toolchain alone (no Orvane_DIR).
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run("configuring the caller" ${CMAKE_COMMAND} -S ${CALLER_SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${prefix}/lib/cmake/Orvane/win32.cmake
  -DCMAKE_BUILD_TYPE=Release ${launcher})
run("building the caller" ${CMAKE_COMMAND} --build ${build})

# The caller binds to the DLL by ordinal only: no import from Orvane.dll carries a name.
set(exe ${build}/orvane_caller.exe)
run("reading the caller's imports" ${OBJDUMP} -p ${exe})
string(REGEX MATCH "DLL Name: Orvane\\.dll\n[^\n]*\n(([^\n]+\n)*)" block "${output}")
string(REGEX MATCHALL "[^\n]+\n" imports "${CMAKE_MATCH_1}")
list(LENGTH imports count)
if(count EQUAL 0)
  message(FATAL_ERROR "the caller imports nothing from Orvane.dll:\n${output}")
endif()
foreach(line IN LISTS imports)
  if(NOT line MATCHES "^\t[0-9a-f]+\t +[0-9]+  <none>")
    message(FATAL_ERROR "the caller imports from Orvane.dll by name: ${line}")
  endif()
endforeach()
check_caller(${exe})

# 2. The compiler line of the README, as it stands there, with the DLL and the plug-ins put
# beside the program by hand as it says.
file(STRINGS ${SOURCE_DIR}/README.md lines REGEX "^ *i686-w64-mingw32-g\\+\\+-posix ")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "README.md should hold one compiler line, found ${count}")
endif()
string(STRIP "${lines}" line)
file(MAKE_DIRECTORY ${raw})
file(COPY ${CALLER_SOURCE}/main.cpp DESTINATION ${raw})
file(RENAME ${raw}/main.cpp ${raw}/app.cpp)
string(REPLACE "<prefix>" "${prefix}" line "${line}")
separate_arguments(command UNIX_COMMAND "${line}")
list(POP_FRONT command compiler)
run("the README's compiler line (${line})" ${compiler} ${command} WORKING_DIRECTORY ${raw})
file(COPY ${prefix}/bin/Orvane.dll ${prefix}/bin/plugins DESTINATION ${raw})
check_caller(${raw}/app.exe)

# 3. The debug file: Wine's debugger names source lines in the stripped DLL's frames only when
# it finds Orvane.dll.debug beside the DLL through the debug link.
set(fault ${WORK_DIR}/fault)
file(MAKE_DIRECTORY ${fault})
run("building the fault program" ${compiler} -I${prefix}/include ${FAULT_SOURCE} ${prefix}/lib/libOrvane.dll.a -static
  -o ${fault}/fault.exe)
file(COPY ${prefix}/bin/Orvane.dll DESTINATION ${fault})
foreach(with_debug_file TRUE FALSE)
  if(with_debug_file)
    file(COPY ${prefix}/bin/Orvane.dll.debug DESTINATION ${fault})
  else()
    file(REMOVE ${fault}/Orvane.dll.debug)
  endif()
  execute_process(COMMAND ${EMULATOR} ${fault}/fault.exe WORKING_DIRECTORY ${fault}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Under heavy parallel load Wine's debugger has been seen to end a faulting program with 0
  # and no backtrace; what is checked here is the backtrace, so that is run once more, and said.
  if(NOT rc EQUAL 5)
    message(STATUS "the fault program gave ${rc}, not 5: running it once more\n${out}\n${err}")
    execute_process(COMMAND ${EMULATOR} ${fault}/fault.exe WORKING_DIRECTORY ${fault}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL 5)
    message(FATAL_ERROR "the fault program should crash (exit code 5), got ${rc}:\n${out}\n${err}")
  endif()
  string(REGEX MATCH "\\.cpp:[0-9]+\\] in orvane" line "${out}${err}")
  if(with_debug_file AND NOT line)
    message(FATAL_ERROR "with Orvane.dll.debug beside it, the backtrace names no source line in orvane:\n${out}\n${err}")
  elseif(NOT with_debug_file AND line)
    message(FATAL_ERROR "without Orvane.dll.debug the backtrace still names source lines: is the DLL stripped?\n${out}${err}")
  endif()
endforeach()
message(STATUS "Wine's debugger finds Orvane.dll.debug through the debug link")
