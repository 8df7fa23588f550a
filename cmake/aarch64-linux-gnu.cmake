# Cross build for 64-bit ARM Linux with Debian's cross compiler; libraries for arm64 come from
# Debian multiarch (/usr/lib/aarch64-linux-gnu), and the programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# Find the target's libraries and headers only, the build tools on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
