# SPDX-License-Identifier: MIT
# The three Debian packages, built with `cpack -G DEB` in a build of the Debian layout
# (the `package` preset):
#   tesselin        the game: /usr/games/tesselin and what desktops read
#   libgravcol1     the engine: libGravcol.so.1* only, with shlibs, symbols and the
#                   ldconfig trigger
#   libgravcol-dev  gravcol.h, the link libGravcol.so, gravcol.pc and the CMake package
# Each carries /usr/share/doc/<package>/copyright, made from LICENSE, and the
# changelog of packaging/debian.

set(TESSELIN_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
set(TESSELIN_DEBIAN_ENGINE libgravcol${PROJECT_VERSION_MAJOR})

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tesselin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A component's dependencies become Depends on the same version of the other package.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The binaries without the sections that a plain strip leaves in them.
set(CPACK_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)
# The packages' own members as the builder's umask does not decide them.
set(CPACK_POST_BUILD_SCRIPTS ${TESSELIN_NORMALISE_PACKAGES})

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tesselin)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Without a CJK font every caption of the menus is a row of boxes.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_GAME_DESCRIPTION "four in a row game with circles and crosses
Tesselin is a small board game for one or two players: two sides drop
circles and crosses into an upright board of eight columns and eight rows,
and whoever first has four in a row, across, down or along a diagonal,
wins. One person plays the computer at three levels, or two people share
the mouse.

The menus are in Japanese.")

set(CPACK_DEBIAN_ENGINE_PACKAGE_NAME ${TESSELIN_DEBIAN_ENGINE})
set(CPACK_DEBIAN_ENGINE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_ENGINE_DESCRIPTION "engine of the Tesselin four in a row game
Gravcol keeps the board of an upright four in a row game of eight columns
and eight rows, the rule by which stones may be placed on it, the test for
four in a row and the computer's choice of move, behind seven C functions.
The Tesselin game loads it by name; any other program may do the same, or
link it.

This package contains the shared library.")
# CPack's own scan of the library would also write maintainer scripts that call
# ldconfig; the trigger does that job. So the scan is off for this package, its
# control files come from packaging/debian, and its Depends is computed by
# dpkg-shlibdeps when cpack runs (cmake/DebianEngineDepends.cmake).
set(CPACK_DEBIAN_ENGINE_PACKAGE_SHLIBDEPS OFF)
foreach(control shlibs symbols triggers)
  configure_file(${TESSELIN_DEBIAN_DIR}/${TESSELIN_DEBIAN_ENGINE}.${control}.in debian/${control} @ONLY)
  list(APPEND CPACK_DEBIAN_ENGINE_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/${control})
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/debian/CPackProjectConfig.cmake CONTENT "
include(\"${TESSELIN_CPACK_EPOCH_FILE}\")
set(TESSELIN_ENGINE_FILE \"$<TARGET_FILE:Gravcol>\")
set(TESSELIN_SHLIBDEPS_DIR \"${PROJECT_BINARY_DIR}/debian/shlibdeps\")
include(\"${CMAKE_CURRENT_LIST_DIR}/DebianEngineDepends.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/debian/CPackProjectConfig.cmake)

set(CPACK_DEBIAN_ENGINE_DEV_PACKAGE_NAME libgravcol-dev)
set(CPACK_DEBIAN_ENGINE_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_ENGINE_DEV_DESCRIPTION "engine of the Tesselin four in a row game - development files
Gravcol keeps the board of an upright four in a row game of eight columns
and eight rows, the rule by which stones may be placed on it, the test for
four in a row and the computer's choice of move, behind seven C functions.

This package contains what building a program with the library needs: the
header gravcol.h, the pkg-config file gravcol.pc and the CMake package
Gravcol with the imported target Gravcol::Gravcol.")

# copyright, in Debian's machine-readable format: the notice and the licence text of
# LICENSE, which Debian calls Expat.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "LICENSE holds no MIT notice and licence text")
endif()
set(TESSELIN_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " TESSELIN_LICENCE_TEXT " ${licence}")
configure_file(${TESSELIN_DEBIAN_DIR}/copyright.in debian/copyright @ONLY)

# changelog.gz, compressed without a name or a time stamp
add_custom_command(OUTPUT debian/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${TESSELIN_DEBIAN_DIR}/changelog debian/changelog
  COMMAND gzip -9nf debian/changelog
  DEPENDS ${TESSELIN_DEBIAN_DIR}/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(tesselin_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)

foreach(component game engine engine_dev)
  string(TOUPPER ${component} upper)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${doc} COMPONENT ${component})
endforeach()
