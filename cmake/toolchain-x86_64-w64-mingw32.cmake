# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
# Gravcol.dll for 64-bit programs. Its tests run on this machine under Wine
# (wine64, in a 64-bit prefix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TESSELIN_MINGW_TRIPLET x86_64-w64-mingw32)
# The same thread model as the 32-bit build (see toolchain-i686-w64-mingw32.cmake).
set(CMAKE_C_COMPILER ${TESSELIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSELIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSELIN_MINGW_TRIPLET}-windres)

# Headers and libraries come from the cross toolchain only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TESSELIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TESSELIN_WINE wine)
if(TESSELIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSELIN_WINE})
endif()
