# Cross build for 64-bit RISC-V Linux with Debian's cross compiler (long double is binary128: the
# software type); the checks run under qemu-user. Debian 12 has no binary packages for riscv64:
# scripts/cross.sh builds GMP and MPFR from Debian's source packages into the build's sysroot.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TWOLINK_TRIPLET riscv64-linux-gnu)
set(TWOLINK_TARGET riscv64)
set(TWOLINK_DEBIAN_ARCH riscv64)
set(TWOLINK_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
