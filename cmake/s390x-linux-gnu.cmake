# Cross build for IBM Z Linux, big-endian (long double is binary128: the software type) with Debian's cross compiler; the checks run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TWOLINK_TRIPLET s390x-linux-gnu)
set(TWOLINK_TARGET s390x)
set(TWOLINK_DEBIAN_ARCH s390x)
set(TWOLINK_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
