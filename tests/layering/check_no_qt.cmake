# Fails when a static library refers to any Qt symbol: the core, the kinematics and the tracing
# must build and run where there is no Qt. Usage: cmake -DNM=nm -DLIBS="a.a;b.a" -P check_no_qt.cmake
foreach(lib IN LISTS LIBS)
  execute_process(COMMAND ${NM} -u ${lib} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -u ${lib} failed")
  endif()
  # Qt's classes show in mangled names as a length and a Q and capital (7QString), its C entry points as qt_.
  string(REGEX MATCHALL "[^\n]*([0-9]Q[A-Z][A-Za-z]|[ _]qt_)[^\n]*" qt "${undefined}")
  if(qt)
    list(JOIN qt "\n" shown)
    message(FATAL_ERROR "${lib} refers to Qt:\n${shown}")
  endif()
  message(STATUS "${lib}: no Qt symbol")
endforeach()
