# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
# Gravcol.dll for 64-bit programs. Its tests run on this machine under Wine
# (wine64, in a 64-bit prefix).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TESSELIN_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
