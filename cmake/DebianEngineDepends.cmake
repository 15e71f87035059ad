# SPDX-License-Identifier: MIT
# Run by cpack before it builds the packages: the engine package's Depends, as
# dpkg-shlibdeps computes it from the built library (the libraries it needs, at the
# versions that provide the symbols it uses).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# dpkg-shlibdeps wants a debian/control, and reads nothing from it.
file(MAKE_DIRECTORY ${TESSELIN_SHLIBDEPS_DIR}/debian)
file(TOUCH ${TESSELIN_SHLIBDEPS_DIR}/debian/control)
execute_process(COMMAND dpkg-shlibdeps -O ${TESSELIN_ENGINE_FILE}
  WORKING_DIRECTORY ${TESSELIN_SHLIBDEPS_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT output MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps on ${TESSELIN_ENGINE_FILE} failed: ${errors}")
endif()
set(CPACK_DEBIAN_ENGINE_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
