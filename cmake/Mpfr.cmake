# Which extended type the core computes in, and GNU MPFR and GMP, which the software one is built on
# (extended/SoftExtended.cpp). Where long double is the x87 format the core uses it, needs no MPFR and
# links none; MPFR is then looked for only for the checks that compare the two types.
# TWOLINK_MPFR_LINK links the shared libraries as Debian's policy wants them in a package, but only
# as needed. Included from the top directory, so that every target's link sees the feature.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, "not the x87 format");
int main() { return 0; }
]] TWOLINK_LONG_DOUBLE_IS_X87)
if(TWOLINK_SOFT_EXTENDED OR NOT TWOLINK_LONG_DOUBLE_IS_X87)
  set(TWOLINK_USE_SOFT_EXTENDED ON)
else()
  set(TWOLINK_USE_SOFT_EXTENDED OFF)
endif()

# A statically linked cross build (cmake/cross-linux.cmake) takes the archives.
if(TWOLINK_STATIC_LINK)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_path(GMP_INCLUDE_DIR gmp.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND GMP_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  set(TWOLINK_HAVE_MPFR ON)
  set(MPFR_INCLUDE_DIRS ${MPFR_INCLUDE_DIR} ${GMP_INCLUDE_DIR})
  list(REMOVE_DUPLICATES MPFR_INCLUDE_DIRS)
  set(CMAKE_LINK_LIBRARY_USING_TWOLINK_AS_NEEDED
    "LINKER:--push-state,--as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
  set(CMAKE_LINK_LIBRARY_USING_TWOLINK_AS_NEEDED_SUPPORTED TRUE)
  set(TWOLINK_MPFR_LINK "$<LINK_LIBRARY:TWOLINK_AS_NEEDED,${MPFR_LIBRARY},${GMP_LIBRARY}>")
elseif(TWOLINK_USE_SOFT_EXTENDED)
  message(FATAL_ERROR "The software extended type needs GNU MPFR and GMP (Debian: libmpfr-dev)")
else()
  set(TWOLINK_HAVE_MPFR OFF)
endif()
