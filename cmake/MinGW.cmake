# SPDX-License-Identifier: MIT
# What both Windows toolchain files share: Debian's MinGW-w64 for the triplet
# TESSELIN_MINGW_TRIPLET, which the including file sets.
set(CMAKE_SYSTEM_NAME Windows)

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
