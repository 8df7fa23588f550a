# Cross build for 64-bit ARM Linux (long double is binary128: the software type) with Debian's cross compiler; the checks run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TWOLINK_TRIPLET aarch64-linux-gnu)
set(TWOLINK_TARGET aarch64)
set(TWOLINK_DEBIAN_ARCH arm64)
set(TWOLINK_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
