# SPDX-License-Identifier: MIT
# Writes the site's service worker once every file of the build is in the site's
# folder: each file's SHA-256, and the set's name from all of them.
#   cmake -DSITE=folder -DFILES=a;b;... -DTEMPLATE=service-worker.js -DOUT=file -P site_worker.cmake
# The folder itself ('./') stands for index.html, as the browser asks for it.
set(entries)
set(all)
foreach(file IN LISTS FILES)
  if(file STREQUAL "./")
    file(SHA256 ${SITE}/index.html digest)
  else()
    file(SHA256 ${SITE}/${file} digest)
  endif()
  list(APPEND entries "  '${file}': '${digest}'")
  string(APPEND all "${file} ${digest}\n")
endforeach()
list(JOIN entries ",\n" TESSELIN_SITE_FILES)
string(SHA256 hash "${all}")
string(SUBSTRING ${hash} 0 16 TESSELIN_SITE_HASH)
configure_file(${TEMPLATE} ${OUT} @ONLY)
