# SPDX-License-Identifier: MIT
# Cross-build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
# Programs built here run on this machine under Wine (wine32), which CTest
# starts as the emulator of every test that runs a Windows program.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TESSELIN_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
