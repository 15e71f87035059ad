# SPDX-License-Identifier: MIT
# Cross-build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
# Programs built here run on this machine under Wine (wine32), which CTest
# starts as the emulator of every test that runs a Windows program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(TESSELIN_MINGW_TRIPLET i686-w64-mingw32)
# The POSIX thread model: its libstdc++ has std::mutex and std::thread, which
# GoogleTest needs. Linked statically (-static), its thread library adds no DLL.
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
