# Installs the library and the dev component into a fresh prefix, builds the
# consumer program beside this script against that prefix alone, and runs it.
#   cmake -DBUILD_DIR=<the build> -DWORK_DIR=<scratch folder> -DGENERATOR=<name>
#         -DMAKE_PROGRAM=<path> -DCXX_COMPILER=<path> [-DCXX_LAUNCHER=<path>]
#         [-DSANITIZE=<list>] [-DLSAN_SUPPRESSIONS=<file>] -P BuildAgainstPackage.cmake
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${_result}):\n${_out}")
  endif()
endfunction()

set(_prefix ${WORK_DIR}/prefix)
set(_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

foreach(_component IN ITEMS nuvex dev)
  run("Installing ${_component}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${_component} --prefix ${_prefix})
endforeach()

set(_options -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
             -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH=${_prefix})
if(CXX_LAUNCHER)
  list(APPEND _options -DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER})
endif()
# A sanitized library needs its runtime loaded first, so the program is
# built the same way.
if(SANITIZE)
  set(_flags "-fsanitize=${SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
  list(APPEND _options "-DCMAKE_CXX_FLAGS=${_flags}" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=${SANITIZE}")
endif()
run("Configuring the consumer" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${_build} ${_options})
run("Building the consumer" ${CMAKE_COMMAND} --build ${_build})

if(LSAN_SUPPRESSIONS)
  set(ENV{LSAN_OPTIONS} "suppressions=${LSAN_SUPPRESSIONS}")
endif()
run("Running the consumer" ${_build}/nuvex_consumer)
