// SPDX-License-Identifier: MIT
// Known answers of the engine: boards given as lists of stones, a query, and
// the answer. Plain C++ with no test framework, so that every test program of
// the engine (the native suites and the Windows one) reads the same tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace gravcol::known {

struct Stone {
  std::int32_t code, col, row;
};
using Board = std::vector<Stone>;

// A board is buildable through setStone when, played bottom row first, every
// stone rests on the bottom row or on another stone.
inline Board inPlayingOrder(Board b) {
  std::stable_sort(b.begin(), b.end(), [](const Stone& l, const Stone& r) { return l.row > r.row; });
  return b;
}
inline bool buildable(const Board& b) {
  for (const Stone& s : b) {
    if (s.row == 7) continue;
    bool below =
        std::any_of(b.begin(), b.end(), [&](const Stone& o) { return o.col == s.col && o.row == s.row + 1; });
    if (!below) return false;
  }
  return true;
}

enum class Query {
  isEndGame,
  findHorizontalStart,
  findFallingStart,
  findRisingStart,
  countHorizontal,
  countVertical,
  countFallingDiagonal,
  countRisingDiagonal,
};

struct RunCase {
  const char* name;
  Board board;
  Query query;
  std::int32_t p, x, y;
  std::int32_t expected;
};

inline const Board kFourAcrossLeft{{100, 0, 7}, {100, 1, 7}, {100, 2, 7}, {100, 3, 7}};
inline const Board kFourAcrossRightEdge{{100, 4, 7}, {100, 5, 7}, {100, 6, 7}, {100, 7, 7}};
inline const Board kThreeThenOther{{100, 0, 7}, {100, 1, 7}, {100, 2, 7}, {200, 3, 7}};
inline const Board kTwoRunsJoined{{100, 0, 7}, {100, 1, 7}, {100, 3, 7}, {100, 4, 7}, {100, 2, 7}};
inline const Board kFourDown{{100, 0, 7}, {100, 0, 6}, {100, 0, 5}, {100, 0, 4}};
inline const Board kFallingFromLeftEdge{{100, 0, 4}, {100, 1, 5}, {100, 2, 6}, {100, 3, 7}};
inline const Board kRisingToRightEdge{{200, 4, 7}, {200, 5, 6}, {200, 6, 5}, {200, 7, 4}};
inline const Board kFallingFromCorner{{100, 0, 0}, {100, 1, 1}, {100, 2, 2}, {100, 3, 3}};
inline const Board kRisingFromCorner{{100, 7, 0}, {100, 6, 1}, {100, 5, 2}, {100, 4, 3}};
inline const Board kLoneOther{{200, 3, 7}};
// A rising four built the way a game builds it, with supports under it.
inline const Board kRisingBuilt{{100, 0, 7}, {200, 1, 7}, {100, 1, 6}, {200, 2, 7}, {200, 2, 6},
                                {100, 2, 5}, {200, 3, 7}, {200, 3, 6}, {100, 3, 5}, {100, 3, 4}};

inline const std::vector<RunCase> kRunCases{
    {"AcrossFromLeftEnd", kFourAcrossLeft, Query::isEndGame, 100, 0, 7, 1},
    {"AcrossFromRightEnd", kFourAcrossLeft, Query::isEndGame, 100, 3, 7, 1},
    {"AcrossOtherSide", kFourAcrossLeft, Query::isEndGame, 200, 0, 7, 0},
    {"AcrossStart", kFourAcrossLeft, Query::findHorizontalStart, 100, 3, 7, 56},
    {"RightEdgeEnd", kFourAcrossRightEdge, Query::isEndGame, 100, 7, 7, 1},
    {"RightEdgeCount", kFourAcrossRightEdge, Query::countHorizontal, 100, 5, 7, 4},
    {"ThreeStoppedCount", kThreeThenOther, Query::countHorizontal, 100, 2, 7, 3},
    {"ThreeStoppedNoWin", kThreeThenOther, Query::isEndGame, 100, 2, 7, 0},
    {"JoinedCountsFive", kTwoRunsJoined, Query::countHorizontal, 100, 2, 7, 5},
    {"JoinedFiveWins", kTwoRunsJoined, Query::isEndGame, 100, 2, 7, 1},
    {"DownFromTop", kFourDown, Query::isEndGame, 100, 0, 4, 1},
    {"DownCountsBelowOnly", kFourDown, Query::countVertical, 100, 0, 5, 3},
    {"DownFromSecondNoWin", kFourDown, Query::isEndGame, 100, 0, 5, 0},
    {"FallingUpperEnd", kFallingFromLeftEdge, Query::isEndGame, 100, 0, 4, 1},
    {"FallingLowerEnd", kFallingFromLeftEdge, Query::isEndGame, 100, 3, 7, 1},
    {"FallingStart", kFallingFromLeftEdge, Query::findFallingStart, 100, 2, 6, 32},
    {"FallingCount", kFallingFromLeftEdge, Query::countFallingDiagonal, 100, 2, 6, 4},
    {"RisingUpperEnd", kRisingToRightEdge, Query::isEndGame, 200, 7, 4, 1},
    {"RisingLowerEnd", kRisingToRightEdge, Query::isEndGame, 200, 4, 7, 1},
    {"RisingStart", kRisingToRightEdge, Query::findRisingStart, 200, 5, 6, 39},
    {"RisingCount", kRisingToRightEdge, Query::countRisingDiagonal, 200, 4, 7, 4},
    {"FallingCornerStart", kFallingFromCorner, Query::findFallingStart, 100, 3, 3, 0},
    {"FallingCornerCount", kFallingFromCorner, Query::countFallingDiagonal, 100, 3, 3, 4},
    {"RisingCornerStart", kRisingFromCorner, Query::findRisingStart, 100, 4, 3, 7},
    {"RisingCornerCount", kRisingFromCorner, Query::countRisingDiagonal, 100, 4, 3, 4},
    {"OtherCodeHorizontalStart", kLoneOther, Query::findHorizontalStart, 100, 3, 7, 59},
    {"OtherCodeFallingStart", kLoneOther, Query::findFallingStart, 100, 3, 7, 59},
    {"OtherCodeRisingStart", kLoneOther, Query::findRisingStart, 100, 3, 7, 59},
    {"OtherCodeNoWin", kLoneOther, Query::isEndGame, 100, 3, 7, 0},
    {"OtherCodeCounts0", kLoneOther, Query::countVertical, 100, 3, 7, 0},
    {"EmptyNoWin", {}, Query::isEndGame, 100, 3, 7, 0},
    {"EmptyRunOfEmpties", {}, Query::isEndGame, 0, 3, 7, 1},
    {"EmptyAcross8", {}, Query::countHorizontal, 0, 3, 7, 8},
    {"EmptyDownFromBottom1", {}, Query::countVertical, 0, 3, 7, 1},
    {"EmptyDownFromTop8", {}, Query::countVertical, 0, 3, 0, 8},
    {"RisingBuiltWins", kRisingBuilt, Query::isEndGame, 100, 3, 4, 1},
    {"RisingBuiltOtherSide", kRisingBuilt, Query::isEndGame, 200, 3, 6, 0},
};

struct ThinkCase {
  const char* name;
  Board board;
  std::int32_t player;
  std::int32_t expected;  // position number, row * 8 + column
};

inline const Board kOpenThreeOfFirst{{100, 2, 7}, {100, 3, 7}, {100, 4, 7}, {200, 0, 7}, {200, 7, 7}};
inline const Board kWinOrBlock{{100, 0, 5}, {100, 0, 6}, {100, 0, 7}, {200, 1, 7}, {200, 2, 7}, {200, 3, 7}};
inline const Board kThreeDownOfSecond{{100, 0, 6}, {100, 0, 7}, {200, 1, 5}, {200, 1, 6}, {200, 1, 7}};
// A middle game of 20 stones, in the order play made them. Either side has a
// four to complete: 100 along the falling diagonal (2, 4) to (5, 7), 200 along
// the rising one (5, 4) to (2, 7).
inline const Board kMidGame{{100, 3, 7}, {200, 3, 6}, {100, 4, 7}, {200, 2, 7}, {100, 5, 7},
                            {200, 6, 7}, {100, 4, 6}, {200, 4, 5}, {100, 3, 5}, {200, 2, 6},
                            {100, 5, 6}, {200, 5, 5}, {100, 1, 7}, {200, 0, 7}, {100, 2, 5},
                            {200, 1, 6}, {100, 6, 6}, {200, 7, 7}, {100, 3, 4}, {200, 6, 5}};

inline const std::vector<ThinkCase> kThinkCases{
    {"EmptyFirst", {}, 100, 59},
    {"EmptySecond", {}, 200, 59},
    {"BlockOpenThree", kOpenThreeOfFirst, 200, 57},
    {"WinBeatsBlockSecond", kWinOrBlock, 200, 60},
    {"WinBeatsBlockFirst", kWinOrBlock, 100, 32},
    {"BlockThreeDown", kThreeDownOfSecond, 100, 33},
    {"MidGameFirstWinsFalling", kMidGame, 100, 34},
    {"MidGameSecondWinsRising", kMidGame, 200, 37},
};

// Cells off the board: a column or a row or both outside 0..7, just beyond
// each edge and at the ends of the 32-bit range. Every function that takes a
// cell answers 0 for them and changes nothing.
struct Cell {
  std::int32_t col, row;
};
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
inline const std::vector<Cell> kOffBoard{
    {-1, 0},  {-1, 7}, {8, 0},  {8, 7},  {kMin, 0},    {kMin, 7},    {kMax, 0},    {kMax, 7},
    {0, -1},  {7, -1}, {0, 8},  {7, 8},  {0, kMin},    {7, kMin},    {0, kMax},    {7, kMax},
    {-1, -1}, {8, 8},  {-1, 8}, {8, -1}, {kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin},
};
// The board to ask them on, with stones where an unchecked cell index
// (column * 8 + row) of one of them would land: (-1, 8) on (0, 0), the top of
// the full column 0, and (8, -1) on (7, 7).
inline const Board kOffBoardNeighbours{{100, 0, 7}, {200, 0, 6}, {100, 0, 5}, {200, 0, 4}, {100, 0, 3},
                                       {200, 0, 2}, {100, 0, 1}, {200, 0, 0}, {200, 7, 7}, {100, 7, 6}};

}  // namespace gravcol::known
