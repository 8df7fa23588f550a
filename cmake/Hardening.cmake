# Debian's hardening flags, as dpkg-buildflags gives them with hardening=+all (lintian looks for
# their marks in the packaged program): fortified C library calls, a stack protector, format
# string checks, and relocations made read-only and bound at start (relro, now).
# Not for the sanitizer builds, whose own checks these would get in the way of, nor for a cross
# build, which is never packaged.
set(hardening_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT TWOLINK_SANITIZE
    AND NOT TWOLINK_FUZZ)
  set(hardening_default ON)
endif()
option(TWOLINK_HARDENING "Build with Debian's hardening flags (fortify, stack protector, relro, now)"
  ${hardening_default})
if(TWOLINK_HARDENING)
  # Level 2 checks only the sizes known when compiling, and no call here has one: it would leave
  # the program unchanged. Level 3 (GCC 12) checks those known when running as well.
  set(fortify 2)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    set(fortify 3)
  endif()
  # It works only with the optimizer on.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=${fortify}>)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
