// SPDX-License-Identifier: MIT
// The main window: the board, the result banner and the menus, the flow of turns,
// the drawing, and the mode and difficulty settings.
#pragma once

#include <cstdint>
#include <string>

#include "platform/form.h"
#include "platform/runtime.h"

class Form1 final : public platform::Form {
 public:
  Form1();

  // Starts a new game: empty board, the first player to move, banner hidden.
  void init();
  // Plays CurrentPlayer's stone at (sx, sy) and handles the outcome. True only if a
  // stone was placed and the game did not end with it.
  platform::Boolean SetStone(std::int32_t sx, std::int32_t sy);
  // The computer plays one move for CurrentPlayer.
  void COMThink();
  // Passes the turn.
  void changePlayer();
  // Draws every cell and shows the board at once.
  void Form_Paint();

  // The picture surfaces, in the order they are created.
  platform::PictureBox* PB_RESIMG = nullptr;     // source: the mark strip
  platform::PictureBox* PB_TileData = nullptr;   // source: the tile strip
  platform::PictureBox* Main_PB = nullptr;       // the board
  platform::PictureBox* Img_Res = nullptr;       // the result banner, over the board
  platform::PictureBox* PB_KeyCursor = nullptr;  // source: the keys' column outline

  // The menu bar.
  platform::MenuItem* M_F = nullptr;
  platform::MenuItem* M_NewGame = nullptr;
  platform::MenuItem* M_F_Quit = nullptr;
  platform::MenuItem* game = nullptr;
  platform::MenuItem* M_GM_Par = nullptr;
  platform::MenuArray M_GM;
  platform::MenuItem* M_GS_Level = nullptr;
  platform::MenuArray M_GS_L;
  platform::MenuItem* M_H = nullptr;
  platform::MenuItem* M_H_ver = nullptr;

 private:
  void CreateControls() override;
  void Form_Load() override;

  void Main_PB_MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
  void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) override;
  // What a press on the cell (sx, sy) of the board does while the game is in play.
  void PlayCell(std::int32_t sx, std::int32_t sy);
  // The lowest empty cell of the column, where a press plays; -1 for a full column.
  static std::int32_t LandingRow(std::int32_t sx);
  void ShowKeyCursor(bool shown);

  // What a screen reader hears: a cell's name ("3列 8行 ○"), who plays the stone
  // of `player` ("あなた" or "コンピューター" in 1P mode), and announcements.
  static std::string CellName(std::int32_t sx, std::int32_t sy);
  std::string StoneAnnouncement(std::int32_t player, std::int32_t sx, std::int32_t sy) const;
  void Announce(const std::string& text);
  void Img_Res_Click();
  void M_NewGame_Click();
  void M_GM_Click(std::int16_t& Index);
  void M_GS_L_Click(std::int16_t& Index);
  void M_F_Quit_Click();
  void M_H_ver_Click();

  void DrawBoard();
  void DrawWinnerMark();
  void DrawKeyCursor();

  std::int16_t CellSize = 0;  // pitch of a board cell in pixels
  // The column that the keys choose, and whether its mark is shown: from the first
  // key that chooses a column until the next mouse press on the board or banner.
  std::int32_t KeyColumn = 3;
  bool KeyCursorShown = false;
};

// The one main window of the program.
Form1& form1();
