// SPDX-License-Identifier: MIT
#include "menu_font.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "backend_objects.h"

namespace platform::win32 {

namespace {

// The window's DPI, or the system's where the system has no DPI per window.
UINT dpiOf(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = systemFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
  if (dpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = dpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// A system metric at the window's DPI.
int metric(HWND window, int index) {
  using ForDpi = int(WINAPI*)(int, UINT);
  static const auto forDpi = systemFunction<ForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
  return forDpi != nullptr ? forDpi(index, dpiOf(window)) : GetSystemMetrics(index);
}

// The menu font as the system draws the window's menus with it.
LOGFONTW menuFont(HWND window) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = systemFunction<ForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
  if (forDpi == nullptr || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpiOf(window)))
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMenuFont;
}

// The caption's characters, without the "&" that marks the access key.
std::wstring shownText(const std::wstring& caption) {
  std::wstring text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// Whether the font called `face` (as the system really chose it, not a stand-in for
// a face it doesn't have) has a glyph for every character of `text`.
bool faceShows(LOGFONTW font, std::wstring_view face, const std::wstring& text) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
  std::copy(face.begin(), face.end(), font.lfFaceName);
  HFONT handle = CreateFontIndirectW(&font);
  if (handle == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, handle);
  wchar_t chosen[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, chosen);
  bool shows = lstrcmpiW(chosen, font.lfFaceName) == 0;
  if (shows && !text.empty()) {
    std::vector<WORD> glyphs(text.size());
    shows = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
            std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(handle);
  return shows;
}

// The faces that Windows draws a face's missing characters from (its font link,
// "FILE.TTC,Face Name[,...]" a line); only read, since it belongs to the system.
std::vector<std::wstring> linkedFaces(const wchar_t* face) {
  using RegGetValue = LONG(WINAPI*)(HKEY, LPCWSTR, LPCWSTR, DWORD, LPDWORD, PVOID, LPDWORD);
  static const auto getValue = systemFunction<RegGetValue>(L"advapi32.dll", "RegGetValueW");
  std::vector<std::wstring> faces;
  if (getValue == nullptr) return faces;
  const wchar_t* key = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
  DWORD bytes = 0;
  if (getValue(HKEY_LOCAL_MACHINE, key, face, RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
    return faces;
  std::vector<wchar_t> lines(bytes / sizeof(wchar_t) + 2, L'\0');
  if (getValue(HKEY_LOCAL_MACHINE, key, face, RRF_RT_REG_MULTI_SZ, nullptr, lines.data(), &bytes) !=
      ERROR_SUCCESS)
    return faces;
  for (const wchar_t* line = lines.data(); *line != L'\0'; line += lstrlenW(line) + 1) {
    const std::wstring_view entry(line);
    const std::size_t comma = entry.find(L',');
    if (comma == std::wstring_view::npos) continue;
    const std::wstring_view rest = entry.substr(comma + 1);
    faces.emplace_back(rest.substr(0, rest.find(L',')));
  }
  return faces;
}

// Whether the system's menu shows the text: in the menu font or a font linked to it.
bool menuShows(HWND window, const std::wstring& text) {
  const LOGFONTW font = menuFont(window);
  if (faceShows(font, font.lfFaceName, text)) return true;
  for (const std::wstring& face : linkedFaces(font.lfFaceName))
    if (faceShows(font, face, text)) return true;
  return false;
}

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  // Faces with "@" are the same fonts turned for vertical writing.
  if (font->lfFaceName[0] != L'@')
    reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
  return 1;
}

// A face with Japanese characters for the captions, in the order of preference:
// Windows's own Japanese UI faces, then Japanese sans-serif faces, then any other.
std::wstring japaneseFace(const std::wstring& text) {
  std::vector<std::wstring> faces = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW query{};
  query.lfCharSet = SHIFTJIS_CHARSET;
  std::vector<std::wstring> found;
  EnumFontFamiliesExW(dc, &query, &collectFace, reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  const auto rank = [](const std::wstring& face) {
    const bool japanese =
        face.find(L"JP") != std::wstring::npos || face.find(L"Gothic") != std::wstring::npos;
    const bool plain = face.find(L"Mono") == std::wstring::npos &&
                       face.find(L"Serif") == std::wstring::npos &&
                       face.find(L"Mincho") == std::wstring::npos;
    return (japanese ? 0 : 2) + (plain ? 0 : 1);
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const std::wstring& a, const std::wstring& b) { return rank(a) < rank(b); });
  faces.insert(faces.end(), found.begin(), found.end());
  LOGFONTW font{};
  font.lfHeight = -12;
  font.lfCharSet = DEFAULT_CHARSET;
  for (const std::wstring& face : faces)
    if (faceShows(font, face, text)) return face;
  return {};
}

// An item that the window draws, and what it draws with.
struct DrawnItem {
  std::wstring caption;
  bool onBar = false;
};

struct WindowMenus {
  WNDPROC original = nullptr;
  std::wstring face;
  HFONT font = nullptr;
  UINT fontDpi = 0;
  std::vector<std::unique_ptr<DrawnItem>> items;

  ~WindowMenus() {
    if (font != nullptr) DeleteObject(font);
  }
  // The Japanese face at the size and weight of the menu font of the window's DPI.
  HFONT fontFor(HWND window) {
    const UINT dpi = dpiOf(window);
    if (font == nullptr || fontDpi != dpi) {
      if (font != nullptr) DeleteObject(font);
      LOGFONTW description = menuFont(window);
      std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), L'\0');
      std::copy(face.begin(), face.end(), description.lfFaceName);
      description.lfCharSet = DEFAULT_CHARSET;
      font = CreateFontIndirectW(&description);
      fontDpi = dpi;
    }
    return font;
  }
};

std::map<HWND, WindowMenus>& windows() {
  static std::map<HWND, WindowMenus> all;
  return all;
}

// The caption's extent in the window's font.
SIZE extent(HWND window, WindowMenus& menus, const std::wstring& caption) {
  HDC dc = GetDC(window);
  HGDIOBJ previous = SelectObject(dc, menus.fontFor(window));
  RECT box{0, 0, 0, 0};
  DrawTextW(dc, caption.c_str(), -1, &box, DT_SINGLELINE | DT_CALCRECT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return {box.right - box.left, std::max(box.bottom - box.top, static_cast<LONG>(metrics.tmHeight))};
}

void measure(HWND window, WindowMenus& menus, MEASUREITEMSTRUCT& item) {
  const auto* drawn = reinterpret_cast<const DrawnItem*>(item.itemData);
  const SIZE text = extent(window, menus, drawn->caption);
  if (drawn->onBar) {
    // The bar keeps the system's height (which the window's size was made for);
    // the system adds its own spacing around each caption (twice the menu font's
    // average character width), as it does for its own.
    item.itemWidth = static_cast<UINT>(text.cx);
    item.itemHeight = static_cast<UINT>(metric(window, SM_CYMENU) - 1);
  } else {
    // Room for the check mark before the caption and the submenu arrow after it;
    // the system adds its spacing here too.
    const int mark = metric(window, SM_CXMENUCHECK);
    item.itemWidth = static_cast<UINT>(mark + text.cx + mark);
    item.itemHeight = static_cast<UINT>(std::max<LONG>(text.cy + 4, metric(window, SM_CYMENU)));
  }
}

// A check mark in the text's colour, in the square `box`.
void drawCheckMark(HDC dc, RECT box, COLORREF colour) {
  const int size = std::min(box.right - box.left, box.bottom - box.top);
  const int left = box.left + (box.right - box.left - size) / 2,
            top = box.top + (box.bottom - box.top - size) / 2;
  // A tick through three points, in tenths of the square.
  const auto at = [&](int x, int y) { return POINT{left + size * x / 10, top + size * y / 10}; };
  HPEN pen = CreatePen(PS_SOLID, std::max(1, size / 6), colour);
  HGDIOBJ previous = SelectObject(dc, pen);
  const POINT tick[] = {at(2, 5), at(4, 7), at(8, 3)};
  Polyline(dc, tick, 3);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

// A submenu's arrow in the text's colour, a triangle pointing right in the middle
// of `box`: 5 x 9 pixels at 96 DPI, as the system's, and as many times that as the
// window's DPI is 96.
void drawSubmenuArrow(HDC dc, RECT box, COLORREF colour, UINT dpi) {
  const int half = std::max(4, static_cast<int>((4 * dpi + 48) / 96));
  const int width = half + 1;
  const int left = box.left + (box.right - box.left - width) / 2;
  const int top = box.top + (box.bottom - box.top - (2 * half + 1)) / 2;
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ previousBrush = SelectObject(dc, brush);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  const POINT triangle[] = {{left, top}, {left + half, top + half}, {left, top + 2 * half}};
  Polygon(dc, triangle, 3);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Whether the item that holds `drawn` in `menu` opens a submenu.
bool opensSubmenu(HMENU menu, const DrawnItem* drawn) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_SUBMENU;
    if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) &&
        info.dwItemData == reinterpret_cast<ULONG_PTR>(drawn))
      return info.hSubMenu != nullptr;
  }
  return false;
}

void draw(HWND window, WindowMenus& menus, const DRAWITEMSTRUCT& item) {
  const auto* drawn = reinterpret_cast<const DrawnItem*>(item.itemData);
  BOOL flat = FALSE;
  SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  const bool selected = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
  const bool grey = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const int back = selected ? (flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT)
                            : (drawn->onBar && flat ? COLOR_MENUBAR : COLOR_MENU);
  const COLORREF ink = GetSysColor(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(back));
  RECT text = item.rcItem;
  if (!drawn->onBar) {
    const int mark = metric(window, SM_CXMENUCHECK);
    if ((item.itemState & ODS_CHECKED) != 0)
      drawCheckMark(item.hDC, {text.left, text.top, text.left + mark, text.bottom}, ink);
    text.left += mark;
  }
  HGDIOBJ previous = SelectObject(item.hDC, menus.fontFor(window));
  const int mode = SetBkMode(item.hDC, TRANSPARENT);
  const COLORREF colour = SetTextColor(item.hDC, ink);
  UINT format = DT_SINGLELINE | DT_VCENTER | (drawn->onBar ? DT_CENTER : DT_LEFT);
  // The access key's underline only while the keyboard works the menu, as the
  // system draws it.
  if ((item.itemState & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
  DrawTextW(item.hDC, drawn->caption.c_str(), -1, &text, format);
  SetTextColor(item.hDC, colour);
  SetBkMode(item.hDC, mode);
  SelectObject(item.hDC, previous);
  if (!drawn->onBar && opensSubmenu(reinterpret_cast<HMENU>(item.hwndItem), drawn)) {
    const int mark = metric(window, SM_CXMENUCHECK);
    drawSubmenuArrow(item.hDC,
                     {item.rcItem.right - mark, item.rcItem.top, item.rcItem.right, item.rcItem.bottom}, ink,
                     dpiOf(window));
    // The system draws its own arrow after this, of the size it has at 96 DPI; the
    // item's area is left out of what the device context still paints, so that
    // arrow never shows over this one.
    ExcludeClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
  }
}

// The item of `menu` whose access key is `key`, for the system that leaves the keys
// of drawn items to their window.
LRESULT accessKey(HMENU menu, wchar_t key) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_OWNERDRAW) == 0 ||
        info.dwItemData == 0)
      continue;
    const std::wstring& caption = reinterpret_cast<const DrawnItem*>(info.dwItemData)->caption;
    const std::size_t amp = caption.find(L'&');
    if (amp != std::wstring::npos && amp + 1 < caption.size() &&
        CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(caption[amp + 1]))) ==
            CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(key))))
      return MAKELRESULT(i, MNC_EXECUTE);
  }
  return MAKELRESULT(0, MNC_IGNORE);
}

LRESULT CALLBACK drawingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = windows().find(hwnd);
  if (it == windows().end()) return DefWindowProcW(hwnd, message, wParam, lParam);
  WindowMenus& menus = it->second;
  const WNDPROC original = menus.original;
  switch (message) {
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_MENU && item.itemData != 0) {
        measure(hwnd, menus, item);
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_MENU && item.itemData != 0) {
        draw(hwnd, menus, item);
        return TRUE;
      }
      break;
    }
    case WM_MENUCHAR: {
      const LRESULT found = accessKey(reinterpret_cast<HMENU>(lParam), static_cast<wchar_t>(LOWORD(wParam)));
      if (HIWORD(found) == MNC_EXECUTE) return found;
      break;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      windows().erase(it);
      return CallWindowProcW(original, hwnd, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace

void keepCaptionReadable(HWND window, HMENU menu, UINT position, const std::wstring& caption) {
  const std::wstring text = shownText(caption);
  if (menuShows(window, text)) return;
  auto it = windows().find(window);
  if (it == windows().end()) {
    // One face for all the program's menus, chosen for the first caption that needs it.
    static const std::wstring face = japaneseFace(text);
    if (face.empty()) return;  // nothing shows it better
    it = windows().try_emplace(window).first;
    it->second.face = face;
    it->second.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&drawingProcedure)));
  }
  WindowMenus& menus = it->second;
  if (!faceShows(menuFont(window), menus.face, text)) return;
  auto drawn = std::make_unique<DrawnItem>();
  drawn->caption = caption;
  drawn->onBar = menu == GetMenu(window);
  // The text stays the item's: the system reads its access key from it, and so do
  // those who ask the menu for its captions.
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_DATA;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  info.fMask = MIIM_FTYPE | MIIM_DATA;
  info.fType |= MFT_OWNERDRAW;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(drawn.get());
  if (SetMenuItemInfoW(menu, position, TRUE, &info)) menus.items.push_back(std::move(drawn));
}

}  // namespace platform::win32
