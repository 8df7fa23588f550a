# GNU MPFR and GMP, which the software extended type computes with (core/SoftExtended.cpp).
# TWOLINK_MPFR_LINK links their shared libraries, as Debian's policy wants them in a package, but
# only as needed: a program on the native long double refers to nothing in them and so does not
# depend on them. Included from the top directory, so that every target's link sees the feature.
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(MPFR_LIBRARY mpfr REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
set(CMAKE_LINK_LIBRARY_USING_TWOLINK_AS_NEEDED
  "LINKER:--push-state,--as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_TWOLINK_AS_NEEDED_SUPPORTED TRUE)
set(TWOLINK_MPFR_LINK "$<LINK_LIBRARY:TWOLINK_AS_NEEDED,${MPFR_LIBRARY},${GMP_LIBRARY}>")
