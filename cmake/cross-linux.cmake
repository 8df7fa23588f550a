# What the Linux cross builds share; each toolchain file names its target and includes this.
# TWOLINK_TRIPLET: the GNU triplet of Debian's cross compiler; TWOLINK_TARGET: the name the
# tests end in; TWOLINK_DEBIAN_ARCH: the package's architecture; TWOLINK_QEMU: qemu-user's
# program. MPFR and GMP for the target are looked for in TWOLINK_SYSROOT when it is given, a
# sysroot of the build's own that scripts/cross.sh fills from Debian's archive (else where the
# cross compiler looks, as with a multiarch install).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TWOLINK_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TWOLINK_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TWOLINK_TRIPLET})
# Linked statically, the checks need no loader: none can meet a C library of another build, and
# qemu runs them as they are (no -L, no binfmt).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(TWOLINK_STATIC_LINK ON)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TWOLINK_QEMU})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TWOLINK_SYSROOT)
if(TWOLINK_SYSROOT)
  set(CMAKE_FIND_ROOT_PATH ${TWOLINK_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()
# Find the build tools on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
