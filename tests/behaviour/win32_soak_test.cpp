// SPDX-License-Identifier: MIT
// A soak of the whole program under Wine: thousands of random presses with every
// button, on and off the board and on the banner, menu choices by mouse and by
// keyboard, about windows opened and closed by a click or the system's close
// command, and close commands that must do nothing. Every click on the main window
// is checked for what it may do to the stones and the turn; after every burst the
// board on screen, the alternation of the stones and the menus' check marks must
// still agree with the engine, and the process's GDI objects must not grow.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "fixture.h"
#include "soak.h"

using namespace Value;
using soak::Snapshot;

namespace {

// The GDI objects this process holds, by kind. GetGuiResources answers 0 under
// Wine 8, so the handle table is asked handle by handle: Wine's handles are an index
// in the low word and a generation in the high word, and a handle whose high word
// is 0 names whatever live object holds that index, so GetObjectType of every index
// finds exactly the live objects of every kind (Wine's own and the stock objects
// included). Measured: 100 CreateCompatibleBitmap calls add 100 bitmaps, their
// DeleteObject takes them away again, a CreateCompatibleDC adds one DC.
struct GdiObjects {
  long total = 0;
  long dcs = 0;      // memory DCs and Wine's cached window DCs
  long regions = 0;  // one for each cached window DC, clip regions
  long drawing = 0;  // pens, brushes, fonts, palettes, bitmaps: what a program makes

  static GdiObjects count() {
    GdiObjects objects;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
      const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
      if (type == 0) continue;
      ++objects.total;
      if (type == OBJ_DC || type == OBJ_MEMDC) {
        ++objects.dcs;
      } else if (type == OBJ_REGION) {
        ++objects.regions;
      } else {
        ++objects.drawing;
      }
    }
    return objects;
  }
};

// Wine keeps a cache of window DCs, each with a region, and makes one more when a
// GetDC finds them all in use: measured over 20,000 events, a DC and a region
// came twice in the first 100 events and once more after 10,000. A leak of one per
// click, choice or about window would pass this in the first few hundred events.
constexpr long kWindowDcCacheGrowth = 4;

struct Memory {
  long workingSetKiB = 0;
  long privateKiB = 0;
};
Memory memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return {-1, -1};
  return {static_cast<long>(counters.WorkingSetSize / 1024),
          static_cast<long>(counters.PagefileUsage / 1024)};
}

// Keys for the menus, posted to the window as the keyboard's messages are: F10
// selects the first caption of the bar, and the menu loop takes the arrows and the
// Return that follow (Return acts as the character that the loop's TranslateMessage
// makes of it). A wrong path would leave the loop waiting for more keys, so a timer
// ends the menu after a while and the choice counts as failed.
void postKey(HWND window, UINT down, UINT up, WPARAM vk) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  PostMessageW(window, down, vk, static_cast<LPARAM>(1 | (scan << 16)));
  PostMessageW(window, up, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

bool menuTimedOut = false;
void CALLBACK endStuckMenu(HWND, UINT, UINT_PTR, DWORD) {
  menuTimedOut = true;
  EndMenu();
}

void chooseByKeys(HWND window, const std::vector<WPARAM>& path) {
  // A disabled window has no focus and gets no keys.
  if (!IsWindowEnabled(window)) return;
  postKey(window, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10);
  for (WPARAM vk : path) postKey(window, WM_KEYDOWN, WM_KEYUP, vk);
  postKey(window, WM_KEYDOWN, WM_KEYUP, VK_RETURN);
  menuTimedOut = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 3000, &endStuckMenu);
  driver::settle();
  KillTimer(nullptr, timer);
  EXPECT_FALSE(menuTimedOut) << "the menu stayed open";
}

std::vector<WPARAM> downs(int count) { return std::vector<WPARAM>(static_cast<std::size_t>(count), VK_DOWN); }
std::vector<WPARAM> operator+(std::vector<WPARAM> a, const std::vector<WPARAM>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The one checked item of a menu array, as the menu shows it; -1 unless exactly one.
int checkedIndex(const platform::MenuArray& array) {
  int checked = -1, count = 0;
  for (std::int16_t i = 0; i < array.Count(); ++i)
    if (driver::checkMarkShown(array(i))) checked = i, ++count;
  return count == 1 ? checked : -1;
}

class Win32SoakTest : public GameTest {
 protected:
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  driver::Button anyButton() {
    constexpr driver::Button buttons[] = {driver::Button::kLeft, driver::Button::kRight,
                                          driver::Button::kMiddle};
    return buttons[uniform(0, 2)];
  }
  static HWND mainWindow() { return platform::win32::windowOf(window()); }

  driver::Point mainWindowPoint() {
    const soak::Point at = soak::mainWindowPoint(random_);
    return {at.x, at.y};
  }
  void clickMainWindow() {
    const driver::Point at = mainWindowPoint();
    driver::click(window(), at.x, at.y, anyButton());
  }

  // The menu items, chosen by keyboard: the bar's captions are ファイル, ゲーム設定
  // and ヘルプ; ゲーム設定 holds the mode and the difficulty submenus. (Left from
  // ファイル goes to the window's system menu, not round to ヘルプ.)
  void chooseNewGameByKeys() { chooseByKeys(mainWindow(), {VK_DOWN}); }
  void chooseModeByKeys(int index) {
    chooseByKeys(mainWindow(), std::vector<WPARAM>{VK_RIGHT, VK_DOWN, VK_RIGHT} + downs(index));
  }
  void chooseLevelByKeys(int index) {
    chooseByKeys(mainWindow(), std::vector<WPARAM>{VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT} + downs(index));
  }
  void chooseAboutByKeys() { chooseByKeys(mainWindow(), {VK_RIGHT, VK_RIGHT, VK_DOWN}); }

  void checkBurst() const {
    // Every cell shows the tile of what the engine holds there, in the persistent
    // image and, where the about window and the banner don't cover it, on screen.
    const driver::Image image = boardImage();
    const bool onScreen = !form2().Loaded();
    const driver::Image screen = onScreen ? driver::presented(*window().Main_PB) : driver::Image{};
    const driver::Rect banner = driver::geometry(*window().Img_Res);
    const bool bannerShown = driver::shown(*window().Img_Res);
    for (std::int32_t row = 0; row < 8; ++row) {
      for (std::int32_t column = 0; column < 8; ++column) {
        const std::int32_t code = Engine::getBordState(column, row);
        const int tile = code == kFirstPlayer ? 22 : code == kSecondPlayer ? 44 : 0;
        const driver::Point cell{6 + 20 * column, 6 + 20 * row};
        ASSERT_TRUE(sameRegion(image, cell, tilesPicture(), {tile, 0}, {20, 20}))
            << column << ", " << row << " holds " << code;
        const bool covered = bannerShown && cell.y + 20 > banner.y && cell.y < banner.y + banner.height &&
                             cell.x + 20 > banner.x && cell.x < banner.x + banner.width;
        if (onScreen && !covered) {
          ASSERT_TRUE(sameRegion(screen, cell, tilesPicture(), {tile, 0}, {20, 20}))
              << "on screen " << column << ", " << row << " holds " << code;
        }
      }
    }
    // The stones alternate from a circle: in play the side to move has placed as many
    // as the other side has, after a win the winner placed the last.
    const int lead = Engine::stones(kFirstPlayer) - Engine::stones(kSecondPlayer);
    if (GameState == kInPlay) {
      EXPECT_EQ(lead, CurrentPlayer == kFirstPlayer ? 0 : 1);
    } else {
      EXPECT_EQ(lead, CurrentPlayer == kFirstPlayer ? 1 : 0);
    }
    EXPECT_EQ(bannerShown, GameState == kFinished);
    // Exactly one mode and one difficulty are checked: the ones chosen last.
    EXPECT_EQ(checkedIndex(window().M_GM), GameMode == kOnePlayer ? 0 : 1);
    EXPECT_EQ(checkedIndex(window().M_GS_L), level_);
    EXPECT_EQ(window().Enabled(), !form2().Loaded());
  }

  std::mt19937 random_{soak::kSeed};
  int level_ = 0;
};

TEST_F(Win32SoakTest, RandomInputKeepsScreenTurnsMenusAndGdiObjectsInStep) {
  const int events = soak::eventCount(2000);
  // The first tenth warms up: every window, picture and menu has been made once.
  const int warmUp = std::max(soak::kBurst, events / 10);
  const Memory startMemory = memory();
  GdiObjects gdiAtStart{}, gdiAfterWarmUp{}, gdiAfterwards{};
  bool counted = false;
  int wins = 0, aboutClosed = 0, ignoredWhileAbout = 0, keyboardChoices = 0;
  for (int event = 1; event <= events; ++event) {
    if (form2().Loaded()) {
      const int kind = uniform(0, 9);
      if (kind < 3) {
        // A click with any button closes it; so do the system's close command,
        // Escape and Enter.
        if (kind < 2) {
          driver::click(form2(), uniform(0, 170), uniform(0, 149), anyButton());
        } else if (uniform(0, 1) == 0) {
          driver::close(form2());
        } else {
          driver::pressKey(form2(), uniform(0, 1) == 0 ? driver::Key::kEscape : driver::Key::kReturn);
        }
        ASSERT_FALSE(form2().Loaded());
        ASSERT_TRUE(window().Enabled());
        ++aboutClosed;
      } else {
        // Meanwhile the main window takes no input, not even the close command, and
        // other keys on the about window do nothing.
        const Snapshot before = Snapshot::now();
        if (kind < 7) {
          clickMainWindow();
        } else if (kind == 7) {
          driver::close(window());
          ASSERT_TRUE(window().Loaded());
        } else if (kind == 8) {
          // The keys that play reach the about window, which has the focus and no board.
          driver::pressKey(form2(), uniform(0, 1) == 0 ? driver::Key::kDown : driver::Key::kDigit1);
        } else {
          driver::pressKey(form2(), uniform(0, 1) == 0 ? driver::Key::kSpace : driver::Key::kX);
        }
        ASSERT_EQ(Snapshot::now(), before);
        ASSERT_TRUE(form2().Visible());
        ++ignoredWhileAbout;
      }
    } else {
      const int kind = uniform(0, 99);
      const bool byKeys = uniform(0, 1) == 0;
      keyboardChoices += kind >= 70 && byKeys;
      if (kind < 70) {
        const Snapshot before = Snapshot::now();
        clickMainWindow();
        const Snapshot after = Snapshot::now();
        soak::checkClick(before, after);
        wins += before.state == kInPlay && after.state == kFinished;
      } else if (kind < 75) {
        if (byKeys) {
          chooseNewGameByKeys();
        } else {
          choose(window().M_NewGame);
        }
        ASSERT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
      } else if (kind < 85) {
        const int mode = uniform(0, 1);
        if (byKeys) {
          chooseModeByKeys(mode);
        } else {
          chooseMode(mode);
        }
        ASSERT_EQ(GameMode, mode == 0 ? kOnePlayer : kTwoPlayers);
      } else if (kind < 95) {
        level_ = uniform(0, 2);
        if (byKeys) {
          chooseLevelByKeys(level_);
        } else {
          chooseLevel(level_);
        }
        ASSERT_EQ(checkedIndex(window().M_GS_L), level_);
      } else {
        if (byKeys) {
          chooseAboutByKeys();
        } else {
          choose(window().M_H_ver);
        }
        ASSERT_TRUE(form2().Visible());
      }
    }
    driver::settle();
    if (HasFailure()) FAIL() << "at event " << event;
    if (event % soak::kBurst == 0 || event == events) {
      checkBurst();
      if (HasFailure()) FAIL() << "after event " << event;
      // Counted only while the about window is closed, so that every count sees the
      // same windows.
      if (!form2().Loaded()) {
        const GdiObjects gdi = GdiObjects::count();
        if (!counted) gdiAtStart = gdi, counted = true;
        GdiObjects& highest = event <= warmUp ? gdiAfterWarmUp : gdiAfterwards;
        highest.total = std::max(highest.total, gdi.total);
        highest.dcs = std::max(highest.dcs, gdi.dcs);
        highest.regions = std::max(highest.regions, gdi.regions);
        highest.drawing = std::max(highest.drawing, gdi.drawing);
      }
    }
  }
  if (form2().Loaded()) form2().Unload();
  driver::settle();
  const GdiObjects gdiAtEnd = GdiObjects::count();
  const Memory endMemory = memory();
  std::printf(
      "soak: %d events, %d wins, %d about windows closed, %d inputs ignored meanwhile, %d menu choices by "
      "keyboard; GDI objects (all, DCs, regions, the rest) %ld %ld %ld %ld at the first count, %ld %ld %ld "
      "%ld "
      "highest in warm-up, %ld %ld %ld %ld highest after, %ld %ld %ld %ld at end; working set %ld KiB at "
      "start, %ld KiB at end; private %ld KiB at start, %ld KiB at end\n",
      events, wins, aboutClosed, ignoredWhileAbout, keyboardChoices, gdiAtStart.total, gdiAtStart.dcs,
      gdiAtStart.regions, gdiAtStart.drawing, gdiAfterWarmUp.total, gdiAfterWarmUp.dcs,
      gdiAfterWarmUp.regions, gdiAfterWarmUp.drawing, gdiAfterwards.total, gdiAfterwards.dcs,
      gdiAfterwards.regions, gdiAfterwards.drawing, gdiAtEnd.total, gdiAtEnd.dcs, gdiAtEnd.regions,
      gdiAtEnd.drawing, startMemory.workingSetKiB, endMemory.workingSetKiB, startMemory.privateKiB,
      endMemory.privateKiB);
  // The run reached what it is meant to stir.
  EXPECT_GT(wins, 0);
  EXPECT_GT(aboutClosed, 0);
  EXPECT_GT(ignoredWhileAbout, 0);
  EXPECT_GT(keyboardChoices, 0);
  // Flat after warm-up: pens, brushes, fonts and bitmaps never above the highest
  // count of the warm-up, DCs and regions no more above it than Wine's cache grows.
  ASSERT_GT(gdiAfterWarmUp.drawing, 0);
  EXPECT_LE(gdiAfterwards.drawing, gdiAfterWarmUp.drawing);
  EXPECT_LE(gdiAtEnd.drawing, gdiAfterWarmUp.drawing);
  EXPECT_LE(gdiAfterwards.dcs, gdiAfterWarmUp.dcs + kWindowDcCacheGrowth);
  EXPECT_LE(gdiAfterwards.regions, gdiAfterWarmUp.regions + kWindowDcCacheGrowth);
}

}  // namespace
