# SPDX-License-Identifier: MIT
# Fetches axe-core from the npm registry into the build folder and checks the one
# file the Access cases run in the page against the hash pinned here (the SRI that
# axe-core publishes for this version), so that a changed download never runs.
#   cmake -DNPM=npm -DPREFIX=build/web/axe-core -P axe_core.cmake
set(version 4.14.1)
set(pinned 29348999450cdf2849a8e70b7912fc2da85a849da39c0d0d5394f51d4a9ed95c)

execute_process(
  COMMAND ${NPM} install --no-save --no-package-lock --no-audit --no-fund --ignore-scripts
          --prefix ${PREFIX} axe-core@${version}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm could not install axe-core ${version} (${status})")
endif()
set(script ${PREFIX}/node_modules/axe-core/axe.min.js)
file(SHA256 ${script} actual)
if(NOT actual STREQUAL pinned)
  file(REMOVE_RECURSE ${PREFIX}/node_modules/axe-core)
  message(FATAL_ERROR "axe-core ${version}: axe.min.js has SHA-256 ${actual}, not ${pinned}; removed")
endif()
