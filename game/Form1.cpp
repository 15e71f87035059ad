// SPDX-License-Identifier: MIT
#include "Form1.h"

#include <algorithm>
#include <string>

#include "API.h"
#include "Form2.h"
#include "Value.h"
#include "platform/accessibility.h"

using namespace Value;
using platform::kFalse;
using platform::kTrue;
using platform::LowWord;

namespace {

// Cell tiles are 22 x 22 and stand at a pitch of CellSize, 20: each covers the
// 2-pixel frame line of its right and lower neighbour until that one is drawn, so
// the board is drawn row by row from the top, each row from the left.
constexpr std::int32_t kTile = 22;
constexpr std::int32_t kEmptyTileX = 0;
constexpr std::int32_t kCircleTileX = 22;
constexpr std::int32_t kCrossTileX = 44;

// The winner's mark, 16 x 16, goes into the blank square of the banner's bubble.
constexpr std::int32_t kMark = 16;
constexpr std::int32_t kCircleMarkX = 0;
constexpr std::int32_t kCrossMarkX = 16;
constexpr std::int32_t kBannerMarkX = 19;
constexpr std::int32_t kBannerMarkY = 26;

// The board starts 5 pixels in from the surface's corner; a tile's frame one further.
constexpr std::int32_t kBoardMargin = 5;

// Twips from the main window's corner to the about window's.
constexpr float kAboutLeftOffset = 200.0f;
constexpr float kAboutTopOffset = 1080.0f;

// The items of the mode menu and the difficulty menu, in their order there. A
// level's percentage goes to setRndPer.
struct GameModeItem {
  const char* caption;
  Mode mode;
};
constexpr GameModeItem kGameModes[] = {{"1Pモード", kOnePlayer}, {"2Pモード", kTwoPlayers}};

struct LevelItem {
  const char* caption;
  std::int32_t randomPercentage;
};
constexpr LevelItem kLevels[] = {{"弱い", 40}, {"普通", 20}, {"強い", 0}};

// A screen reader's words: the marks as the pictures draw them, the cells counted
// from 1, columns from the left and rows from the top, as the digit keys count.
constexpr const char* kCircleText = "○";
constexpr const char* kCrossText = "×";
constexpr const char* kEmptyText = "空き";

const char* markText(std::int32_t player) { return player == kSecondPlayer ? kCrossText : kCircleText; }

std::string cellPlace(std::int32_t sx, std::int32_t sy) {
  return std::to_string(sx + 1) + "列 " + std::to_string(sy + 1) + "行";
}

constexpr platform::Color kBoardColor{255, 231, 228};
constexpr platform::Color kSourceColor{240, 240, 240};  // never on screen

// A source strip's box: it lies right of the client area and is never shown.
constexpr platform::PictureBoxDesign sourceStrip(int left, int top, int width, int height,
                                                 const char* picture) {
  return {.left = left,
          .top = top,
          .width = width,
          .height = height,
          .backColor = kSourceColor,
          .picture = picture,
          .visible = false};
}

}  // namespace

Form1::Form1()
    : platform::Form({.caption = "Tesselin Game",
                      .border = platform::BorderStyle::kFixedSingle,
                      .clientWidth = 195,
                      .clientHeight = 312,
                      .backColor = {255, 255, 255},
                      .picture = ":/art/background.png",
                      .icons = {":/art/icon-16.png", ":/art/icon-32.png", ":/art/icon-48.png",
                                ":/art/icon-64.png", ":/art/icon-128.png", ":/art/icon-256.png"}}),
      M_GM([this](std::int16_t& Index) { M_GM_Click(Index); }),
      M_GS_L([this](std::int16_t& Index) { M_GS_L_Click(Index); }) {}

void Form1::CreateControls() {
  PB_RESIMG = AddPictureBox(sourceStrip(221, 237, 98, 44, ":/art/marks.png"));
  PB_TileData = AddPictureBox(sourceStrip(217, 187, 117, 27, ":/art/tiles.png"));
  Main_PB = AddPictureBox({.left = 10, .top = 22, .width = 175, .height = 174, .backColor = kBoardColor});
  Main_PB->MouseDown = [this](std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) {
    Main_PB_MouseDown(Button, Shift, X, Y);
  };
  Img_Res = AddPictureBox({.left = 7, .top = 58, .width = 159, .height = 66, .picture = ":/art/banner.png"},
                          Main_PB);
  Img_Res->Click = [this] { Img_Res_Click(); };
  PB_KeyCursor = AddPictureBox(sourceStrip(340, 0, 22, 162, ":/art/cursor.png"));

  M_F = AddMenu(nullptr, "ファイル");
  M_NewGame = AddMenu(M_F, "新規ゲーム", [this] { M_NewGame_Click(); });
  AddSeparator(M_F);
  M_F_Quit = AddMenu(M_F, "ゲーム終了(&X)", [this] { M_F_Quit_Click(); });
  game = AddMenu(nullptr, "ゲーム設定");
  M_GM_Par = AddMenu(game, "ゲームモード");
  for (const GameModeItem& item : kGameModes) AddMenu(M_GM_Par, item.caption, M_GM);
  M_GS_Level = AddMenu(game, "難易度");
  for (const LevelItem& item : kLevels) AddMenu(M_GS_Level, item.caption, M_GS_L);
  M_H = AddMenu(nullptr, "ヘルプ");
  M_H_ver = AddMenu(M_H, "ﾊﾞｰｼﾞｮﾝ情報", [this] { M_H_ver_Click(); });

  M_GM.CheckOnly(0);
  M_GS_L.CheckOnly(0);
}

void Form1::Form_Load() {
  CellSize = 20;
  KeyColumn = 3;
  KeyCursorShown = false;
  // The first call into the engine: it loads the library.
  API::setRndPer(kLevels[0].randomPercentage);
  GameMode = kOnePlayer;
  platform::SetAccessibleTable(*Main_PB, {.name = "盤面",
                                          .columns = GRAVCOL_SIZE,
                                          .rows = GRAVCOL_SIZE,
                                          .left = 1 + kBoardMargin,
                                          .top = 1 + kBoardMargin,
                                          .pitch = CellSize,
                                          .cellName = [](int sx, int sy) { return CellName(sx, sy); }});
  init();
  Form_Paint();
}

// ---- game flow ----

void Form1::init() {
  API::initBord();
  CurrentPlayer = kFirstPlayer;
  GameState = kInPlay;
  Img_Res->SetVisible(false);
  Form_Paint();
  Announce("新しいゲーム");
}

platform::Boolean Form1::SetStone(std::int32_t sx, std::int32_t sy) {
  platform::Boolean result = kFalse;
  const bool placed = LowWord(API::setStone(CurrentPlayer, sx, sy)) != 0;
  if (placed) Announce(StoneAnnouncement(CurrentPlayer, sx, sy));
  // Asked whether or not the stone went in.
  const bool ended = LowWord(API::isEndGame(CurrentPlayer, sx, sy)) != 0;
  if (ended) {
    // CurrentPlayer stays the winner's code, whose mark the banner shows.
    Form_Paint();
    DrawWinnerMark();
    GameState = kFinished;
    Img_Res->SetVisible(true);
    // What the banner says.
    Announce(std::string(markText(CurrentPlayer)) + "の勝ち");
  } else {
    if (placed) {
      result = kTrue;
      changePlayer();
    }
    Form_Paint();
  }
  return result;
}

void Form1::COMThink() {
  const std::int32_t move = API::Think(CurrentPlayer);
  // The engine's answer for a board without an empty cell: nothing to play.
  if (move == GRAVCOL_NO_CANDIDATE) return;
  // Any other answer is a position number, row * 8 + column, of a cell that takes
  // the stone. A refused one would leave the turn with the computer's side, and the
  // person's next press would play its stone; a cell off the board is never handed
  // to the engine.
  const bool onBoard = move >= 0 && move < GRAVCOL_SIZE * GRAVCOL_SIZE;
  if (!onBoard || (SetStone(move % GRAVCOL_SIZE, move / GRAVCOL_SIZE) == kFalse && GameState != kFinished))
    platform::RaiseError(platform::ErrorNumber::kInvalidProcedureCall,
                         "Invalid procedure call or argument (Think answered " + std::to_string(move) +
                             ", not a cell that can take a stone)");
}

void Form1::changePlayer() { CurrentPlayer = CurrentPlayer == kFirstPlayer ? kSecondPlayer : kFirstPlayer; }

// Every button plays alike, with any shift keys.
void Form1::Main_PB_MouseDown(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& X, float& Y) {
  // The mouse again: the keys' mark goes until a key chooses a column.
  ShowKeyCursor(false);
  // Strict bounds, compared as floats: whole-pixel presses count from 6 to 164.
  const auto low = static_cast<float>(kBoardMargin);
  const auto high = static_cast<float>(CellSize * GRAVCOL_SIZE + kBoardMargin);
  if (!(X > low && Y > low && X < high && Y < high)) return;
  if (GameState == kFinished) {
    init();
    return;
  }
  // The very cell under the pointer: the engine takes a stone only on the bottom row
  // or on top of another stone, so the player points where it will rest.
  const std::int32_t sx = platform::RoundToInt32(X - kBoardMargin) / CellSize;
  const std::int32_t sy = platform::RoundToInt32(Y - kBoardMargin) / CellSize;
  PlayCell(sx, sy);
}

void Form1::PlayCell(std::int32_t sx, std::int32_t sy) {
  if (SetStone(sx, sy) != kFalse && GameMode == kOnePlayer) COMThink();
}

void Form1::Img_Res_Click() {
  ShowKeyCursor(false);
  if (GameState == kFinished) init();
}

std::int32_t Form1::LandingRow(std::int32_t sx) {
  for (std::int32_t sy = GRAVCOL_SIZE - 1; sy >= 0; --sy)
    if (LowWord(API::getBordState(sx, sy)) == GRAVCOL_EMPTY) return sy;
  return -1;
}

// The keys play as the mouse does: a key does what a press on the same cell does.
// Left, Right and the digits 1 to 8 choose a column; Enter, Space and Down drop a
// stone in it, the press on its lowest empty cell (nothing in a full column); while
// the banner shows, Enter and Space start the next game as a press there does.
void Form1::Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
  // Ctrl and Alt with a key are the menus' and the system's, never a move.
  if ((Shift & (platform::kCtrlMask | platform::kAltMask)) != 0) return;
  const bool drop = KeyCode == platform::kKeyReturn || KeyCode == platform::kKeySpace;
  if (GameState == kFinished) {
    if (drop) init();
    return;
  }
  std::int32_t column = KeyColumn;
  if (KeyCode == platform::kKeyLeft) {
    column = KeyCursorShown ? std::max(0, KeyColumn - 1) : KeyColumn;
  } else if (KeyCode == platform::kKeyRight) {
    column = KeyCursorShown ? std::min(GRAVCOL_SIZE - 1, KeyColumn + 1) : KeyColumn;
  } else if (KeyCode >= platform::kKey0 + 1 && KeyCode <= platform::kKey0 + GRAVCOL_SIZE) {
    column = KeyCode - (platform::kKey0 + 1);
  } else if (KeyCode >= platform::kKeyNumpad0 + 1 && KeyCode <= platform::kKeyNumpad0 + GRAVCOL_SIZE) {
    column = KeyCode - (platform::kKeyNumpad0 + 1);
  } else if (!drop && KeyCode != platform::kKeyDown) {
    return;
  }
  if (!KeyCursorShown || column != KeyColumn) {
    KeyColumn = column;
    KeyCursorShown = true;
    Form_Paint();
  }
  if (drop || KeyCode == platform::kKeyDown) {
    const std::int32_t row = LandingRow(KeyColumn);
    if (row >= 0) {
      PlayCell(KeyColumn, row);
    } else {
      Announce(std::to_string(KeyColumn + 1) + "列は満杯です");
    }
  }
}

void Form1::ShowKeyCursor(bool shown) {
  if (KeyCursorShown == shown) return;
  KeyCursorShown = shown;
  Form_Paint();
}

void Form1::M_NewGame_Click() { init(); }

// ---- drawing ----

void Form1::DrawBoard() {
  const API::HDC board = Main_PB->hDC();
  const API::HDC tiles = PB_TileData->hDC();
  for (std::int32_t i = 0; i < GRAVCOL_SIZE; ++i) {
    for (std::int32_t j = 0; j < GRAVCOL_SIZE; ++j) {
      const std::int32_t x = CellSize * j + 1 + kBoardMargin;
      const std::int32_t y = CellSize * i + 1 + kBoardMargin;
      const std::int16_t code = LowWord(API::getBordState(j, i));
      // Any other code draws nothing: the cell keeps its last picture.
      if (code == kFirstPlayer) {
        API::BitBlt(board, x, y, kTile, kTile, tiles, kCircleTileX, 0, API::SRCCOPY);
      } else if (code == kSecondPlayer) {
        API::BitBlt(board, x, y, kTile, kTile, tiles, kCrossTileX, 0, API::SRCCOPY);
      } else if (code == GRAVCOL_EMPTY) {
        API::BitBlt(board, x, y, kTile, kTile, tiles, kEmptyTileX, 0, API::SRCCOPY);
      }
    }
  }
}

void Form1::Form_Paint() {
  DrawBoard();
  if (KeyCursorShown) DrawKeyCursor();
  Main_PB->Refresh();
  // The cells as drawn, and the chosen column's landing cell (its top one when
  // full) as the focused one.
  platform::AccessibleCellsChanged(*Main_PB);
  platform::SetAccessibleFocus(*Main_PB, KeyColumn, std::max(0, LandingRow(KeyColumn)));
}

// ---- what a screen reader hears ----

std::string Form1::CellName(std::int32_t sx, std::int32_t sy) {
  const std::int16_t code = LowWord(API::getBordState(sx, sy));
  const char* what = code == kFirstPlayer ? kCircleText : code == kSecondPlayer ? kCrossText : kEmptyText;
  return cellPlace(sx, sy) + " " + what;
}

// "○ 3列 8行" in 2P mode, where the mark says who; in 1P mode the person plays the
// circle and the computer the cross: "あなた ○ 3列 8行".
std::string Form1::StoneAnnouncement(std::int32_t player, std::int32_t sx, std::int32_t sy) const {
  std::string who;
  if (GameMode == kOnePlayer) who = player == kFirstPlayer ? "あなた " : "コンピューター ";
  return who + markText(player) + " " + cellPlace(sx, sy);
}

void Form1::Announce(const std::string& text) { platform::Announce(*this, text); }

// The outline over the grid lines around the column: its four sides copied from the
// picture, the cells inside untouched. Drawing the board again covers it.
void Form1::DrawKeyCursor() {
  const API::HDC board = Main_PB->hDC();
  const API::HDC outline = PB_KeyCursor->hDC();
  constexpr std::int32_t kLine = 2;
  const std::int32_t height = CellSize * GRAVCOL_SIZE + kLine;
  const std::int32_t x = CellSize * KeyColumn + 1 + kBoardMargin;
  const std::int32_t y = 1 + kBoardMargin;
  API::BitBlt(board, x, y, kLine, height, outline, 0, 0, API::SRCCOPY);
  API::BitBlt(board, x + kTile - kLine, y, kLine, height, outline, kTile - kLine, 0, API::SRCCOPY);
  API::BitBlt(board, x, y, kTile, kLine, outline, 0, 0, API::SRCCOPY);
  API::BitBlt(board, x, y + height - kLine, kTile, kLine, outline, 0, height - kLine, API::SRCCOPY);
}

void Form1::DrawWinnerMark() {
  // The banner is hidden now; showing it paints the mark.
  const std::int32_t sourceX = CurrentPlayer == kSecondPlayer ? kCrossMarkX : kCircleMarkX;
  API::BitBlt(Img_Res->hDC(), kBannerMarkX, kBannerMarkY, kMark, kMark, PB_RESIMG->hDC(), sourceX, 0,
              API::SRCCOPY);
}

// ---- menus ----

void Form1::M_GM_Click(std::int16_t& Index) {
  // Only the mode changes: the game in progress goes on under it.
  M_GM.CheckOnly(Index);
  GameMode = kGameModes[Index].mode;
}

void Form1::M_GS_L_Click(std::int16_t& Index) {
  // The check marks are the program's only record of the difficulty.
  M_GS_L.CheckOnly(Index);
  API::setRndPer(kLevels[Index].randomPercentage);
}

void Form1::M_F_Quit_Click() { platform::End(); }

void Form1::M_H_ver_Click() {
  Form2& about = form2();
  about.Load();
  about.SetTop(Top() + kAboutTopOffset);
  about.SetLeft(Left() + kAboutLeftOffset);
  // Shown modeless; kept in front of the main window, which could otherwise be
  // raised over it by a click and hide it while it is the only window taking input.
  about.Show(this);
  // Until the about window closes, the main window takes no input.
  SetEnabled(false);
}

Form1& form1() {
  // Never destroyed: the window lives until the process ends.
  static auto* const instance = new Form1;
  return *instance;
}
