# Cross build for 32-bit ARM Linux, hard float (long double is double: the software type) with Debian's cross compiler; the checks run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TWOLINK_TRIPLET arm-linux-gnueabihf)
set(TWOLINK_TARGET armhf)
set(TWOLINK_DEBIAN_ARCH armhf)
set(TWOLINK_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
