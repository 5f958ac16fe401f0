# Checks that no test can reach the user's application-data folder: every
# test registered in the build runs through the private-data-home wrapper,
# and the wrapper gives its command a fresh data folder that it removes.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DWRAPPER=<wrapper> -P CheckPrivateDataHome.cmake

execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests (status ${status})")
endif()
string(JSON count LENGTH "${listing}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "no tests registered")
endif()
math(EXPR last "${count} - 1")
set(unwrapped "")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  string(JSON program ERROR_VARIABLE missing GET "${listing}" tests ${i} command 0)
  if(missing OR NOT program STREQUAL "${WRAPPER}")
    list(APPEND unwrapped ${name})
  endif()
endforeach()
if(unwrapped)
  message(FATAL_ERROR "tests that run without a private data folder (register them through "
                      "zw_add_tests or start them with \${ZW_PRIVATE_HOME}): ${unwrapped}")
endif()

# The wrapper's own work: a data folder inside a home of its own, not the
# caller's, and gone afterwards.
execute_process(COMMAND ${WRAPPER} sh -c "printf '%s|%s' \"$HOME\" \"$XDG_DATA_HOME\""
                OUTPUT_VARIABLE seen RESULT_VARIABLE status)
string(REPLACE "|" ";" seen "${seen}")
list(GET seen 0 home)
list(GET seen 1 data)
if(NOT status EQUAL 0 OR NOT IS_ABSOLUTE "${home}" OR NOT data STREQUAL "${home}/.local/share"
   OR home STREQUAL "$ENV{HOME}" OR EXISTS "${home}")
  message(FATAL_ERROR "the wrapper gave HOME='${home}' XDG_DATA_HOME='${data}' (status ${status}); "
                      "the caller has HOME='$ENV{HOME}'")
endif()
execute_process(COMMAND ${WRAPPER} sh -c "exit 3" RESULT_VARIABLE status)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "the wrapper hides its command's status: 3 became ${status}")
endif()
message(STATUS "${count} tests, each with a private data folder")
