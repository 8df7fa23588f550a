# Cross build for 32-bit x86 Linux (x87 long double: the native type; doubles in SSE2) with Debian's cross compiler; the checks run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TWOLINK_TRIPLET i686-linux-gnu)
set(TWOLINK_TARGET i686)
set(TWOLINK_DEBIAN_ARCH i386)
set(TWOLINK_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
