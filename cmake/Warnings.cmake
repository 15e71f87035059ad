# SPDX-License-Identifier: MIT
# tesselin_warnings(target): the project's warning level on one of our own targets.
function(tesselin_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TESSELIN_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TESSELIN_WERROR}>:-Werror>)
  endif()
endfunction()
