# SPDX-License-Identifier: MIT
# The site in build/.../site: what a static web server hands out, as it is. The
# program Tesselin.js with Tesselin.wasm, the engine Gravcol.wasm as a file of its
# own, the page, its manifest and service worker, and the pictures under art/, which
# the browser decodes.
set(TESSELIN_SITE ${PROJECT_BINARY_DIR}/site)
set_target_properties(Tesselin PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${TESSELIN_SITE}
  LINK_DEPENDS "${TESSELIN_WEB_DIR}/tesselin.js;${TESSELIN_WEB_DIR}/keyboard.js;${TESSELIN_WEB_DIR}/accessibility.js;${TESSELIN_WEB_DIR}/start.js")
set_target_properties(gravcol_side_module PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESSELIN_SITE})
add_dependencies(Tesselin gravcol_side_module)

set(site_files index.html manifest.webmanifest Tesselin.js Tesselin.wasm Gravcol.wasm)
set(site_copies)
# The page carries the start of the fetching in itself (start.js), so that it runs
# before the program's script has arrived and been parsed.
file(READ ${TESSELIN_WEB_DIR}/start.js TESSELIN_START_JS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSELIN_WEB_DIR}/start.js)
configure_file(${TESSELIN_WEB_DIR}/index.html ${TESSELIN_SITE}/index.html @ONLY)
foreach(file manifest.webmanifest)
  add_custom_command(OUTPUT ${TESSELIN_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${TESSELIN_WEB_DIR}/${file} ${TESSELIN_SITE}/${file}
    DEPENDS ${TESSELIN_WEB_DIR}/${file}
    VERBATIM)
  list(APPEND site_copies ${TESSELIN_SITE}/${file})
endforeach()
foreach(picture ${TESSELIN_PICTURES})
  get_filename_component(file ${picture} NAME)
  add_custom_command(OUTPUT ${TESSELIN_SITE}/art/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${picture} ${TESSELIN_SITE}/art/${file}
    DEPENDS ${picture}
    VERBATIM)
  list(APPEND site_copies ${TESSELIN_SITE}/art/${file})
  list(APPEND site_files art/${file})
endforeach()
list(PREPEND site_files ./)
list(TRANSFORM site_files REPLACE "^(.+)$" "'\\1'")
list(JOIN site_files ", " TESSELIN_SITE_FILES)
set(TESSELIN_SITE_VERSION ${PROJECT_VERSION})
configure_file(${TESSELIN_WEB_DIR}/service-worker.js ${TESSELIN_SITE}/service-worker.js @ONLY)
add_custom_target(tesselin_site ALL DEPENDS ${site_copies})
add_dependencies(tesselin_site Tesselin)
