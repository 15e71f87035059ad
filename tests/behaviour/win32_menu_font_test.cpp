// SPDX-License-Identifier: MIT
// The menus' captions on a system whose menu font has no Japanese glyphs (a Wine
// prefix with Wine's own fonts): the window draws those items itself, in a font
// that has the glyphs; where the menu font has them, the system draws every item.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <algorithm>
#include <cstdint>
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

// What the window draws in an item that opens a submenu is drawn at the window's
// DPI, the submenu's arrow too: 5 x 9 pixels at 96 DPI, 13 x 25 at 288 (the later
// runs at 240 and 288 DPI); and the system's own arrow, which has the size of 96
// DPI, is not drawn over it. The item is drawn into a bitmap of its own, which the
// item then leaves closed to further drawing.
TEST_F(Win32MenuFontTest, SubmenuArrowsAtTheWindowsDensity) {
  HWND main = platform::win32::windowOf(window());
  for (platform::MenuItem* parent : {window().M_GM_Par, window().M_GS_Level}) {
    const platform::win32::MenuPlace place = platform::win32::placeOf(*parent);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(place.menu, place.position, TRUE, &info));
    ASSERT_NE(info.hSubMenu, nullptr);
    if ((info.fType & MFT_OWNERDRAW) == 0)
      GTEST_SKIP() << "the system draws the menus (its font has the glyphs)";
    MEASUREITEMSTRUCT measured{};
    measured.CtlType = ODT_MENU;
    measured.itemID = info.wID;
    measured.itemData = info.dwItemData;
    SendMessageW(main, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measured));
    const int width = static_cast<int>(measured.itemWidth) + 40,
              height = static_cast<int>(measured.itemHeight);

    BITMAPINFO bitmap{};
    bitmap.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(nullptr, &bitmap, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, canvas);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemID = info.wID;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = reinterpret_cast<HWND>(place.menu);
    item.hDC = dc;
    item.rcItem = {0, 0, width, height};
    item.itemData = info.dwItemData;
    SendMessageW(main, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    // The system goes on to draw its own arrow, of the size of 96 DPI, at the item's
    // right: nothing of the item may show it any more.
    for (const POINT at : {POINT{width - 1, height / 2}, POINT{width - 10, height / 2}, POINT{width / 2, 0}})
      EXPECT_FALSE(PtVisible(dc, at.x, at.y)) << at.x << ", " << at.y;
    GdiFlush();

    // The dark pixels right of the caption: the arrow's.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    const std::uint32_t inkWord = (std::uint32_t{GetRValue(ink)} << 16) |
                                  (std::uint32_t{GetGValue(ink)} << 8) | std::uint32_t{GetBValue(ink)};
    const int mark = GetSystemMetrics(SM_CXMENUCHECK);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = width - mark; x < width; ++x)
        if ((pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF) == inkWord) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(canvas);
    const int dpi = platform::win32::dpiOf(main);
    const int half = std::max(4, (4 * dpi + 48) / 96);
    EXPECT_EQ(bottom - top + 1, 2 * half + 1) << "the arrow's height at " << dpi << " DPI";
    EXPECT_EQ(right - left + 1, half + 1) << "the arrow's width at " << dpi << " DPI";
  }
}

}  // namespace
