# SPDX-License-Identifier: MIT
# The same sources give the same files, byte for byte, wherever and whenever they
# are built and by whom:
#   - the compilers write no build folder into the objects: the source and the
#     build folder become relative in file names (__FILE__, the debug information);
#   - the Windows linker writes no time into the PE header;
#   - the packages' members carry the time of the sources, SOURCE_DATE_EPOCH: the
#     variable where the builder set it, else the time of the last commit.
# CPack reads SOURCE_DATE_EPOCH from its environment, so TESSELIN_CPACK_EPOCH_FILE
# sets it for cpack; a package's CPACK_PROJECT_CONFIG_FILE includes it.

# The later map wins where both match (the build folder inside the sources).
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# The folders that the install rules make (for the packages too): 0755 whatever the
# builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What CPack writes is written again without what the build folder, the builder's
# umask and time zone add to it (cmake/normalise_packages.py, Python's standard
# library alone).
find_program(TESSELIN_PACKAGE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(CPACK_TESSELIN_PYTHON ${TESSELIN_PACKAGE_PYTHON})
set(TESSELIN_NORMALISE_PACKAGES ${CMAKE_CURRENT_LIST_DIR}/NormalisePackages.cmake)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TESSELIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE TESSELIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(TESSELIN_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()
if(NOT TESSELIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git commit gives the sources' time: "
                  "the packages carry the time they are made")
  set(TESSELIN_SOURCE_DATE_EPOCH "")
endif()
set(TESSELIN_CPACK_EPOCH_FILE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake)
if(TESSELIN_SOURCE_DATE_EPOCH)
  file(CONFIGURE OUTPUT ${TESSELIN_CPACK_EPOCH_FILE}
    CONTENT "set(ENV{SOURCE_DATE_EPOCH} \"${TESSELIN_SOURCE_DATE_EPOCH}\")\n")
else()
  file(CONFIGURE OUTPUT ${TESSELIN_CPACK_EPOCH_FILE} CONTENT "# no time of the sources\n")
endif()
