# Fails when a static library's objects import a maths function the core computes itself, in any
# of libm's float, double, long double or _FloatN forms (sinl, __sinieee128, fmaf128 ...), or the
# sincos GCC makes of a sine and a cosine of one argument. Usage:
#   cmake -DNM=nm -DLIB=libextended.a -P check_imports.cmake
set(names "fma|sin|cos|sincos|atan2|scalbn|scalbln|ilogb")
set(forms "f|l|f32|f64|f128|f32x|f64x|ieee128")
execute_process(COMMAND ${NM} -A ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -A ${LIB} failed")
endif()
# A listing without the core's own definitions is not the core's: nothing read, nothing proven.
if(NOT symbols MATCHES "[ \t][TtDdRrBbWw] _ZN7twolink")
  message(FATAL_ERROR "${NM} -A ${LIB} lists none of the core's own symbols")
endif()
# Lines read "library:object: <blanks> U name"; a DLL import is __imp_name.
string(REGEX MATCHALL "[^\n]*[ \t]U (__imp_)?(__)?(${names})(${forms})?(_finite)?\n" found "${symbols}\n")
if(found)
  string(REGEX REPLACE "[ \t]*\n" "" found "${found}")
  string(REGEX REPLACE "[ \t]+U " " " found "${found}")
  list(JOIN found "\n" shown)
  message(NOTICE "${shown}")
  message(FATAL_ERROR "${LIB} imports the C library's maths (above)")
endif()
message(STATUS "${LIB}: none of ${names} imported, in any form")
