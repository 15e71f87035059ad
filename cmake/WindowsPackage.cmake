# SPDX-License-Identifier: MIT
# The release archive for Windows players (CPack, ZIP): Tesselin.exe, Gravcol.dll
# and a short read-me in one folder, as a player downloads it. Only the component
# "player" goes into it; the engine's own install rules (the DLL, its import
# library and its header, for developers) stay out.
install(TARGETS Tesselin RUNTIME DESTINATION . COMPONENT player)
install(FILES $<TARGET_FILE:Gravcol> DESTINATION . COMPONENT player)
# Both go out stripped. Tesselin.exe is linked with -s already; the build keeps
# Gravcol.dll whole for debuggers, but a player needs neither its symbols nor the
# debug sections that the static C and C++ runtimes bring into it. strip writes a
# time into the PE header, SOURCE_DATE_EPOCH's or else the current one: 0, as the
# linker leaves it, keeps the files the same from one commit to the next.
install(CODE "
  foreach(file Tesselin.exe Gravcol.dll)
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=0
                            \"${CMAKE_STRIP}\" --strip-all \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()" COMPONENT player)
# The read-me with Windows line ends, which every Windows editor shows as lines.
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt.in ${PROJECT_BINARY_DIR}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT player)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TESSELIN_WINDOWS_ARCHITECTURE x64)
else()
  set(TESSELIN_WINDOWS_ARCHITECTURE x86)
endif()
set(TESSELIN_ARCHIVE_NAME Tesselin-${PROJECT_VERSION}-windows-${TESSELIN_WINDOWS_ARCHITECTURE})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tesselin)
set(CPACK_PACKAGE_VENDOR Tesselin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tesselin, a four-in-a-row board game, for Windows")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL player)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_ARCHIVE_FILE_NAME ${TESSELIN_ARCHIVE_NAME})
set(CPACK_PACKAGE_FILE_NAME ${TESSELIN_ARCHIVE_NAME})
# Unzipped, the files come in a folder of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# The members' times are the sources' (cmake/Reproducible.cmake), and the archive is
# written again without what the build folder and its owner would add to it.
set(CPACK_PROJECT_CONFIG_FILE ${TESSELIN_CPACK_EPOCH_FILE})
set(CPACK_POST_BUILD_SCRIPTS ${TESSELIN_NORMALISE_PACKAGES})
include(CPack)
