# Run by ctest (cmake -P): install, build the caller against the install, run it under Wine.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# A fresh prefix each run, so that nothing an earlier run installed can stand in.
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run("configuring the caller" ${CMAKE_COMMAND} -S ${CALLER_SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
  -DOrvane_DIR=${prefix}/lib/cmake/Orvane ${launcher})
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

run("running the caller under Wine" ${EMULATOR} ${exe})
foreach(expected "Orvane [0-9]+\\.[0-9]+\\.[0-9]+ loaded: yes" "CompactHeap\\(0, 0\\) = 0")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the caller's output lacks '${expected}':\n${output}")
  endif()
endforeach()
message(STATUS "${output}")
