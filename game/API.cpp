#include "API.h"

#include "platform/library.h"

namespace API {

namespace {

constexpr const char* kEngine = "Gravcol";

using Cell = const std::int32_t*;
constinit platform::LibraryFunction<std::int32_t(Cell, Cell, Cell)> setStoneFunction{kEngine, "setStone"};
constinit platform::LibraryFunction<void()> initBordFunction{kEngine, "initBord"};
constinit platform::LibraryFunction<std::int32_t(Cell, Cell)> getBordStateFunction{kEngine, "getBordState"};
constinit platform::LibraryFunction<std::int32_t(Cell, Cell, Cell)> isEndGameFunction{kEngine, "isEndGame"};
constinit platform::LibraryFunction<std::int32_t(Cell)> ThinkFunction{kEngine, "Think"};
constinit platform::LibraryFunction<void(Cell)> setRndPerFunction{kEngine, "setRndPer"};

}  // namespace

std::int32_t setStone(std::int32_t& player, std::int32_t& column, std::int32_t& row) {
  return setStoneFunction(&player, &column, &row);
}

void initBord() { initBordFunction(); }

std::int32_t getBordState(std::int32_t& column, std::int32_t& row) {
  return getBordStateFunction(&column, &row);
}

std::int32_t isEndGame(std::int32_t& player, std::int32_t& column, std::int32_t& row) {
  return isEndGameFunction(&player, &column, &row);
}

std::int32_t Think(std::int32_t& player) { return ThinkFunction(&player); }

void setRndPer(std::int32_t& percentage) { setRndPerFunction(&percentage); }

}  // namespace API
