# Reads every test of BUILD_DIR from ctest and fails for one whose environment leaves any of the
# places a program keeps its files pointing elsewhere than HOME_DIR, or lets Python write bytecode
# beside the sources; and when the runtime directory is not private.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only=json-v1
  OUTPUT_VARIABLE json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed: ${status}")
endif()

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
  set(environment "")
  string(JSON properties ERROR_VARIABLE none GET "${json}" tests ${i} properties)
  if(NOT none)
    string(JSON property_count LENGTH "${properties}")
    math(EXPR last_property "${property_count} - 1")
    foreach(j RANGE ${last_property})
      string(JSON property_name GET "${properties}" ${j} name)
      if(property_name STREQUAL "ENVIRONMENT")
        string(JSON values GET "${properties}" ${j} value)
        string(JSON value_count LENGTH "${values}")
        math(EXPR last_value "${value_count} - 1")
        foreach(k RANGE ${last_value})
          string(JSON value GET "${values}" ${k})
          list(APPEND environment "${value}")
        endforeach()
      endif()
    endforeach()
  endif()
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
