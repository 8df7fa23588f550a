# The include check on a small tree whose faults are known (fixture/): it must fail, naming each of
# them and nothing else.
# Usage: cmake -DFIXTURE=fixture -DCHECK=check_includes.cmake -DOUT=graph.cmake -P check_includes_fixture.cmake
configure_file(${FIXTURE}/include_graph.cmake.in ${OUT} @ONLY)
execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${OUT} -P ${CHECK}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the include check passed a tree with undeclared includes:\n${out}")
endif()
# CMake wraps the message: joined again, the faults are the lines that start with a target's name.
string(REGEX REPLACE "\n  +([^ \n])" " \\1" joined "${out}")
string(REGEX MATCHALL "(low|other|high|inner): [^\n]*" faults "${joined}")
list(SORT faults)
set(expected
  "high: High.cpp includes other/, but high does not name other"
  "high: its header include/high/High.h includes low/, but high names low only PRIVATE"
  "inner: names low PUBLIC, but none of its headers includes low/")
if(NOT faults STREQUAL expected)
  list(JOIN faults "\n" shown)
  message(FATAL_ERROR "the include check found\n${shown}\nnot the three faults planted:\n${out}")
endif()
message(STATUS "the include check names exactly the three faults planted")
