# Cross build for 64-bit Windows with Debian's MinGW-w64 (x87 long double: the native type, so no
# MPFR, which Debian has no MinGW build of); the checks run under Wine (wine64). Linked
# statically, so that the programs need no MinGW DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(TWOLINK_STATIC_LINK ON)
set(TWOLINK_TARGET mingw)
find_program(TWOLINK_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
# Wine's prefix lives in the build tree, and Wine makes no menus or desktop files from it.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
  WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d WINEDEBUG=-all ${TWOLINK_WINE64})
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
