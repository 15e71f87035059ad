// SPDX-License-Identifier: MIT
// The menus' captions on a system whose menu font has no Japanese glyphs (a Wine
// prefix with Wine's own fonts): the window draws those items itself, in a font
// that has the glyphs; where the menu font has them, the system draws every item.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"
#include "win32_menu_items.h"

namespace {

struct ItemView {
  std::wstring caption;
  bool drawnByWindow = false;
};

// Whether the system's menu font has a glyph for every character of the caption,
// the access key's "&" left out.
bool menuFontShows(const std::wstring& caption) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  std::wstring text;
  for (wchar_t c : caption)
    if (c != L'&') text += c;
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  for (WORD glyph : glyphs)
    if (glyph == 0xFFFF) return false;
  return true;
}

class Win32MenuFontTest : public GameTest {};

TEST_F(Win32MenuFontTest, ItemsTheMenuFontCannotShowAreDrawnByTheWindow) {
  std::vector<ItemView> items;
  driver::visitMenuItems(GetMenu(platform::win32::windowOf(window())),
                         [&](const driver::Win32MenuItem& item) {
                           if ((item.type & MFT_SEPARATOR) == 0)
                             items.push_back({item.caption, (item.type & MFT_OWNERDRAW) != 0});
                         });
  ASSERT_EQ(items.size(), 13u);  // 3 on the bar, 2 + 2 + 2 + 3 + 1 below
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The caption stays the item's text either way.
    EXPECT_FALSE(items[i].caption.empty()) << "item " << i;
    EXPECT_EQ(items[i].drawnByWindow, !menuFontShows(items[i].caption)) << "item " << i;
  }
  // The bar keeps one line of the system's height: the client area right below it.
  HWND main = platform::win32::windowOf(window());
  MENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetMenuBarInfo(main, OBJID_MENU, 0, &bar));
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  // (Wine lets the bar's last line lie on the client area's first: 23..42 and 41.)
  EXPECT_EQ(bar.rcBar.bottom - bar.rcBar.top, GetSystemMetrics(SM_CYMENU));
  EXPECT_LE(std::abs(origin.y - bar.rcBar.bottom), 1);
  std::printf("menu items drawn by the window: %d of %zu\n",
              static_cast<int>(std::count_if(items.begin(), items.end(),
                                             [](const ItemView& item) { return item.drawnByWindow; })),
              items.size());
}

}  // namespace
