# SPDX-License-Identifier: MIT
# The program's benchmark: one press against the strong computer, offscreen.
if(TARGET tesselin_game)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(game_bench ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp)
  target_link_libraries(game_bench PRIVATE tesselin_game tesselin_platform_qt Qt6::Test benchmark::benchmark)
  tesselin_engine_search_path(game_bench)
  tesselin_warnings(game_bench)
  tesselin_bench_note(game_bench)
endif()
