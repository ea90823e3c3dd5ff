# Runs a fuzzer for a few inputs in an empty folder and fails when it leaves any file there.
#   cmake -DFUZZER=<program> -DDIR=<scratch folder> -P leaves_nothing.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${FUZZER} --runs 20 WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed: ${status}")
endif()
file(GLOB left ${DIR}/*)
file(REMOVE_RECURSE ${DIR})
if(left)
  message(FATAL_ERROR "${FUZZER} left files behind: ${left}")
endif()
