# SPDX-License-Identifier: MIT
# The engine for the browser: a WebAssembly side module, Gravcol.wasm, that the
# program loads with dlopen at its first engine call, as it loads libGravcol.so.1 on
# Linux. Under emscripten's toolchain a SHARED library is built as a static one, so
# the module is linked here as a program of its own with -sSIDE_MODULE=2, which
# exports exactly the names listed: the seven functions and nothing else. wasm-ld
# takes no version script, soname or -z defs; the list does their work.
set(GRAVCOL_EXPORTS setStone isSetStone initBord getBordState isEndGame Think setRndPer)
list(TRANSFORM GRAVCOL_EXPORTS PREPEND "_" OUTPUT_VARIABLE GRAVCOL_EXPORTED_FUNCTIONS)
list(JOIN GRAVCOL_EXPORTED_FUNCTIONS "," GRAVCOL_EXPORTED_FUNCTIONS)

add_executable(gravcol_side_module src/exports.cpp)
target_link_libraries(gravcol_side_module PRIVATE gravcol_core)
target_include_directories(gravcol_side_module PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(gravcol_side_module PROPERTIES
  OUTPUT_NAME Gravcol
  SUFFIX .wasm
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(gravcol_side_module PRIVATE -fno-rtti -fno-exceptions -fPIC)
# Optimised across the core's files at link, so that Think's helpers in the other
# files of the core can inline into it.
target_compile_options(gravcol_core PRIVATE -flto)
target_compile_options(gravcol_side_module PRIVATE -flto)
target_link_options(gravcol_side_module PRIVATE -flto)
target_link_options(gravcol_side_module PRIVATE
  -sSIDE_MODULE=2
  "-sEXPORTED_FUNCTIONS=${GRAVCOL_EXPORTED_FUNCTIONS}")
tesselin_warnings(gravcol_side_module)
# What the side module imports, the program must export: tests/web checks the list.
set(GRAVCOL_SIDE_MODULE $<TARGET_FILE:gravcol_side_module> PARENT_SCOPE)
