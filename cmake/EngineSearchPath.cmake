# SPDX-License-Identifier: MIT
# The search path by which a program finds the engine that it loads by name: next
# to the program in the build tree, in the library folder beside bin/ once
# installed. The program carries the same path in both places; a path rewritten at
# install time would be padded with empty entries, and glibc searches the current
# folder for an empty entry. DT_RPATH rather than DT_RUNPATH: the program's
# DT_RPATH serves a dlopen from any object of the process, also when a sanitizer's
# runtime makes the call for it.
function(tesselin_engine_search_path target)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN:$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  target_link_options(${target} PRIVATE "LINKER:--disable-new-dtags")
  add_dependencies(${target} Gravcol)
endfunction()
