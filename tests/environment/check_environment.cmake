# Reads every test of BUILD_DIR from ctest and fails for one whose environment leaves any of the
# places a program keeps its files pointing elsewhere than HOME_DIR, or lets Python write bytecode
# beside the sources; and when the runtime directory is not private.
include(${CMAKE_CURRENT_LIST_DIR}/TestList.cmake)
twolink_read_tests(json ${CTEST} ${BUILD_DIR})

set(expected
  "HOME=${HOME_DIR}"
  "XDG_CONFIG_HOME=${HOME_DIR}/.config"
  "XDG_DATA_HOME=${HOME_DIR}/.local/share"
  "XDG_STATE_HOME=${HOME_DIR}/.local/state"
  "XDG_CACHE_HOME=${HOME_DIR}/.cache"
  "XDG_RUNTIME_DIR=${HOME_DIR}/runtime"
  "DBUS_SESSION_BUS_ADDRESS=unix:path=${HOME_DIR}/runtime/no-bus"
  "PYTHONDONTWRITEBYTECODE=1")
set(faults "")
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests ${i} name)
  # A test's environment is the last ENVIRONMENT it was given: a later one replaces the earlier.
  twolink_test_property(environment "${json}" ${i} ENVIRONMENT)
  foreach(setting IN LISTS expected)
    string(REGEX REPLACE "=.*" "" variable "${setting}")
    string(LENGTH "${variable}=" prefix)
    string(SUBSTRING "${setting}" ${prefix} -1 wanted)
    # The last setting of a variable is the one the test sees.
    set(seen "unset")
    foreach(value IN LISTS environment)
      if(value MATCHES "^${variable}=")
        string(SUBSTRING "${value}" ${prefix} -1 seen)
        set(seen "'${seen}'")
      endif()
    endforeach()
    if(NOT seen STREQUAL "'${wanted}'")
      string(APPEND faults "  ${name}: ${variable} is ${seen}, not '${wanted}'\n")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND stat -c %a ${HOME_DIR}/runtime OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "700")
  string(APPEND faults "  ${HOME_DIR}/runtime has mode '${mode}', not 700\n")
endif()
if(faults)
  message(FATAL_ERROR "tests reaching outside the build's home:\n${faults}")
endif()
message(STATUS "${count} tests, each in ${HOME_DIR}")
