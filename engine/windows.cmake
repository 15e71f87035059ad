# SPDX-License-Identifier: MIT
# Gravcol.dll for 32-bit and for 64-bit Windows: the exports and their ordinals
# from a .def file, a version resource generated from the project's version, and
# the C and C++ runtimes linked in, so that the library needs nothing beyond the
# system's own DLLs. The 32-bit exports are stdcall, whose names the compiler
# decorates (gravcol.def); x64 has one calling convention and no decoration.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/src/gravcol.rc.in ${CMAKE_CURRENT_BINARY_DIR}/gravcol.rc @ONLY)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(GRAVCOL_DEF_FILE ${CMAKE_CURRENT_SOURCE_DIR}/src/gravcol_x64.def)
else()
  set(GRAVCOL_DEF_FILE ${CMAKE_CURRENT_SOURCE_DIR}/src/gravcol.def)
endif()
target_sources(Gravcol PRIVATE ${GRAVCOL_DEF_FILE} ${CMAKE_CURRENT_BINARY_DIR}/gravcol.rc)

# Gravcol.dll, not libGravcol.dll: programs load it by the name "Gravcol". The
# import library keeps MinGW's name, libGravcol.dll.a.
set_target_properties(Gravcol PROPERTIES PREFIX "")

if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  target_link_options(Gravcol PRIVATE -static -static-libgcc -static-libstdc++ "LINKER:--no-undefined")
elseif(MINGW)
  target_link_options(Gravcol PRIVATE
    -static -static-libgcc -static-libstdc++
    "LINKER:--kill-at"
    "LINKER:--no-undefined")
  # The linker's own import library would name the functions without their
  # stdcall decoration; replace it with one that keeps it (see gravcol.def).
  add_custom_command(TARGET Gravcol POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${GRAVCOL_DEF_FILE} --dllname Gravcol.dll
            --output-lib $<TARGET_LINKER_FILE:Gravcol>
    VERBATIM)
endif()
