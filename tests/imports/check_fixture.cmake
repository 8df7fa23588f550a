# The import check against a library whose imports are known (fixture.cpp): it must fail, naming
# every one of libm's functions the core may not import and none of their neighbours.
# Usage: cmake -DNM=nm -DLIB=libimports_fixture.a -DCHECK=check_imports.cmake -P check_fixture.cmake
set(expected __fma_finite __sinieee128 atan2f cosf fmaf128 ilogb scalbnl sincosl sinl)
execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DLIB=${LIB} -P ${CHECK}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the import check passed a library that imports sinl:\n${out}")
endif()
string(REGEX MATCHALL "[^\n]*\\.o(bj)?: [A-Za-z0-9_]+" lines "${out}")
set(named)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*: " "" name "${line}")
  list(APPEND named ${name})
endforeach()
list(SORT named)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the import check named \"${named}\", not \"${expected}\":\n${out}")
endif()
message(STATUS "the import check names exactly ${expected}")
