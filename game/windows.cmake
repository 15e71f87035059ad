# SPDX-License-Identifier: MIT
# Tesselin.exe for Windows: a window program (no console) that loads Gravcol.dll
# from its own folder at the first engine call, with the C and C++ runtimes linked
# in, so that it needs nothing beyond the system's own DLLs. Its resources: the
# version, generated from the project's one version, and the manifest (DPI
# awareness, common controls 6); the pictures and the icon come with the platform.
add_dependencies(Tesselin Gravcol)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TESSELIN_MANIFEST_ARCHITECTURE amd64)
else()
  set(TESSELIN_MANIFEST_ARCHITECTURE x86)
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tesselin.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/tesselin.manifest @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tesselin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tesselin.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tesselin.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tesselin.manifest)
target_sources(Tesselin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tesselin.rc)
set_target_properties(Tesselin PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(Tesselin PRIVATE -static -static-libgcc -static-libstdc++ -s)

# The tests' programs carry the same manifest.
set(TESSELIN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/tesselin.manifest CACHE INTERNAL "")
