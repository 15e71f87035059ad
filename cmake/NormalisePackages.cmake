# SPDX-License-Identifier: MIT
# Run by CPack after it wrote the packages (CPACK_POST_BUILD_SCRIPTS): each written
# again as the same sources always give it (normalise_packages.py).
if(NOT CPACK_TESSELIN_PYTHON)
  message(WARNING "No python3: the packages keep what the builder's umask and time zone put into them")
  return()
endif()
execute_process(COMMAND "${CPACK_TESSELIN_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/normalise_packages.py"
                        ${CPACK_PACKAGE_FILES}
                COMMAND_ERROR_IS_FATAL ANY)
