# Cross build for 64-bit little-endian POWER Linux (long double is double-double: the software type) with Debian's cross compiler; the checks run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TWOLINK_TRIPLET powerpc64le-linux-gnu)
set(TWOLINK_TARGET ppc64el)
set(TWOLINK_DEBIAN_ARCH ppc64el)
set(TWOLINK_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
