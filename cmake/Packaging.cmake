# SPDX-License-Identifier: MIT
# Packages through CPack, one per install component:
#   game        the program with its desktop entry, metainfo, icons and manual page
#   engine      the engine library, all that a program needs to run with it
#   engine_dev  the header, the link library, the pkg-config file and the CMake package
# In the Debian layout the three become the packages tesselin, libgravcol1 and
# libgravcol-dev (cmake/DebianPackages.cmake); elsewhere each component carries the
# licence in its documentation folder.

set(CPACK_PACKAGE_NAME tesselin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tesselin developers")
set(CPACK_PACKAGE_CONTACT "The Tesselin developers <tesselin@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_COMPONENTS_ALL engine engine_dev)
if(TARGET Tesselin)
  list(PREPEND CPACK_COMPONENTS_ALL game)
endif()
set(CPACK_COMPONENT_GAME_DISPLAY_NAME "Tesselin")
set(CPACK_COMPONENT_GAME_DEPENDS engine)
set(CPACK_COMPONENT_ENGINE_DISPLAY_NAME "Gravcol engine library")
set(CPACK_COMPONENT_ENGINE_DEV_DISPLAY_NAME "Gravcol development files")
set(CPACK_COMPONENT_ENGINE_DEV_DEPENDS engine)

if(TESSELIN_DEBIAN_LAYOUT)
  include(${CMAKE_CURRENT_LIST_DIR}/DebianPackages.cmake)
else()
  if(TARGET Tesselin)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/Tesselin COMPONENT game)
  endif()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/Gravcol COMPONENT engine)
endif()

include(CPack)
