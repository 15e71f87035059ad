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
# Tesselin.js minified with terser (Debian's node-terser) where it is installed.
find_path(TESSELIN_TERSER terser/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(TESSELIN_NODE node REQUIRED)
if(TESSELIN_TERSER)
  add_custom_command(TARGET Tesselin POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${TESSELIN_TERSER} ${TESSELIN_NODE}
            ${TESSELIN_WEB_DIR}/minify.js $<TARGET_FILE:Tesselin>
    VERBATIM)
else()
  message(STATUS "terser not found (node-terser): Tesselin.js is left as emcc wrote it")
endif()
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
# The pictures and icons, recompressed losslessly by zopflipng (Debian's zopfli)
# where it is installed: the same pixels in about two thirds of the bytes, which
# the first visit fetches before the first frame. zopflipng keeps an existing
# output that is smaller, so the old one goes first.
find_program(TESSELIN_ZOPFLIPNG zopflipng NO_CMAKE_FIND_ROOT_PATH)
if(NOT TESSELIN_ZOPFLIPNG)
  message(STATUS "zopflipng not found (zopfli): the site's pictures are copied as they are")
endif()
foreach(picture ${TESSELIN_PICTURES} ${TESSELIN_WEB_ICONS})
  get_filename_component(file ${picture} NAME)
  set(out ${TESSELIN_SITE}/art/${file})
  if(TESSELIN_ZOPFLIPNG)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSELIN_SITE}/art
      COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
      COMMAND ${TESSELIN_ZOPFLIPNG} -y ${picture} ${out} > ${CMAKE_CURRENT_BINARY_DIR}/zopflipng-${file}.log
      DEPENDS ${picture}
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${picture} ${out}
      DEPENDS ${picture}
      VERBATIM)
  endif()
  list(APPEND site_copies ${out})
  list(APPEND site_files art/${file})
endforeach()
# The service worker names the set of files after their content, so it is written
# last, after every other file of the build (site_worker.cmake).
list(PREPEND site_files ./)
list(REMOVE_ITEM site_files index.html)
add_custom_command(OUTPUT ${TESSELIN_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${TESSELIN_SITE} "-DFILES=${site_files}"
          -DTEMPLATE=${TESSELIN_WEB_DIR}/service-worker.js -DOUT=${TESSELIN_SITE}/service-worker.js
          -P ${TESSELIN_WEB_DIR}/site_worker.cmake
  DEPENDS ${site_copies} ${TESSELIN_SITE}/index.html Tesselin gravcol_side_module
          ${TESSELIN_WEB_DIR}/service-worker.js ${TESSELIN_WEB_DIR}/site_worker.cmake
  VERBATIM)
add_custom_target(tesselin_site ALL DEPENDS ${site_copies} ${TESSELIN_SITE}/service-worker.js)
add_dependencies(tesselin_site Tesselin)
