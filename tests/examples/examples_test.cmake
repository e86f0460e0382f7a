# Run by ctest (cmake -P): one install into a fresh prefix, every example built against it with
# the package's own toolchain, each run under Wine from its folder; then the files they wrote
# are read back with ImageMagick and their pixels compared.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(NOT CONVERT)
  message(FATAL_ERROR "ImageMagick's convert-im6.q16 is missing (apt-get install imagemagick): it makes and checks the images")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# The documentation comes with the package: the guide beside the examples it links to, and the
# reference when ./dev docs has built it (./dev test builds it before the tests).
foreach(f docs/guide.md examples/CMakeLists.txt examples/load_blit.cpp examples/flat_c.c)
  if(NOT EXISTS ${prefix}/share/doc/Orvane/${f})
    message(FATAL_ERROR "the install lacks share/doc/Orvane/${f}")
  endif()
endforeach()
if(EXISTS ${BUILD_DIR}/../docs/html/index.html AND NOT EXISTS ${prefix}/share/doc/Orvane/reference/index.html)
  message(FATAL_ERROR "the reference was built but not installed in share/doc/Orvane/reference")
endif()

set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run("configuring the examples" ${CMAKE_COMMAND} -S ${EXAMPLES_SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${prefix}/lib/cmake/Orvane/win32.cmake
  -DCMAKE_BUILD_TYPE=Release ${launcher})
run("building the examples" ${CMAKE_COMMAND} --build ${build})

# The PNG that load_blit and first_program read: magenta (the colour key) around a 4 x 2 block.
run("making the PNG" ${CONVERT} -size 6x4 "xc:#FF00FF" ( -size 4x2 "xc:#C86428" ) -geometry +1+1 -composite
  ${build}/picture.png)

# example, arguments, lines its output must hold
set(cases
  "load_blit|picture.png|5 image filters loaded^picture.png: 6x4, 24 bits, read by the PNG filter^all pixels as expected"
  "stretch_rotate||quarter turn: 2x4^all results as expected"
  "shapes_text||DrawEllipse on a memory surface: 0, status 40010002^all results as expected"
  "bank_collision||the boxes meet at x = 85, the pixels at x = 88^all results as expected"
  "save_files||saved.png: 9x5, 32 bits, alpha plane yes, 0 pixels differ^both files read back as written"
  "first_program|picture.png|picture.png: 6x4, 24 bits^canvas (10, 10): ff00ff"
  "flat_c||all results as expected")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 arguments)
  list(GET fields 2 lines)
  string(REPLACE "^" ";" wanted "${lines}")
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND ${EMULATOR} ${build}/${name}.exe ${arguments} WORKING_DIRECTORY ${build}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "example ${name} failed (exit code ${rc}):\n${out}\n${err}")
  endif()
  foreach(line IN LISTS wanted)
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the output of ${name} lacks '${line}':\n${out}")
    endif()
  endforeach()
  message(STATUS "${name}:\n${out}")
endforeach()

# The files, read by ImageMagick: size, channels, and pixels at named places.
function(expect_image file geometry)  # file, "WxH", then "x,y=#RRGGBB" ...
  if(NOT EXISTS ${build}/${file})
    message(FATAL_ERROR "the examples did not write ${file}")
  endif()
  run("reading ${file}" ${CONVERT} ${build}/${file} -format "%wx%h" info:)
  if(NOT output STREQUAL geometry)
    message(FATAL_ERROR "${file} is ${output}, expected ${geometry}")
  endif()
  foreach(probe IN LISTS ARGN)
    string(REGEX MATCH "^([0-9]+),([0-9]+)=(#[0-9A-F]+)$" ok "${probe}")
    run("reading a pixel of ${file}" ${CONVERT} ${build}/${file} -crop 1x1+${CMAKE_MATCH_1}+${CMAKE_MATCH_2} +repage txt:-)
    if(NOT output MATCHES "${CMAKE_MATCH_3}")
      message(FATAL_ERROR "${file} at (${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}) is not ${CMAKE_MATCH_3}:\n${output}")
    endif()
  endforeach()
endfunction()
# load_blit: the plain copy, the quarter-transparent one and the added one, and the canvas.
expect_image(load_blit.bmp 20x4 "2,2=#C86428" "9,2=#96553C" "16,2=#C88CA0" "0,0=#002878")
expect_image(quarter.bmp 2x4 "0,0=#0000FF" "1,3=#FF0000")
expect_image(rotated.bmp 8x8 "0,0=#808080")
expect_image(shapes.bmp 120x60 "14,12=#DC0000" "45,14=#00A000" "110,14=#FADC00" "90,44=#00A000")
expect_image(saved.bmp 9x5 "8,4=#E0C85F")
expect_image(saved.png 9x5 "8,4=#E0C85FF4")
expect_image(canvas.bmp 64x64 "10,10=#FF00FF" "12,12=#C86428" "9,9=#FFFFFF")
