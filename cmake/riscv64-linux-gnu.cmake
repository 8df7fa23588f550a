# Cross build for 64-bit RISC-V Linux with Debian's cross compiler (long double is binary128: the
# software type); the checks run under qemu-user. Debian 12 has no MPFR for riscv64: give a
# sysroot holding one as TWOLINK_SYSROOT (scripts/cross.sh takes it from TWOLINK_RISCV64_SYSROOT).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TWOLINK_TRIPLET riscv64-linux-gnu)
set(TWOLINK_TARGET riscv64)
set(TWOLINK_DEBIAN_ARCH riscv64)
set(TWOLINK_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
