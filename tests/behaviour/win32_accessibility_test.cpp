// SPDX-License-Identifier: MIT
// What a screen reader finds on the Win32 backend, read as one reads it through
// MSAA: AccessibleObjectFromWindow on the board's window, the cells as simple
// elements, the events that NotifyWinEvent raises, and the about window's text.
#include "win32_platform.h"
// clang-format off
#include <oleacc.h>
// clang-format on

#include <string>
#include <vector>

#include "fixture.h"

using namespace Value;

namespace {

std::vector<std::pair<DWORD, LONG>>& heard() {
  static std::vector<std::pair<DWORD, LONG>> events;
  return events;
}

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT) heard().push_back({event, child});
}

VARIANT child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string text(BSTR value) {
  if (value == nullptr) return "";
  const int length = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  if (length > 1) WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8.data(), length, nullptr, nullptr);
  SysFreeString(value);
  return utf8;
}

class MsaaTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    GameTest::SetUp();
    heard().clear();
    hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, &hear,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  void TearDown() override {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    if (board_ != nullptr) board_->Release();
    GameTest::TearDown();
    CoUninitialize();
  }
  IAccessible* board() {
    if (board_ == nullptr) {
      const HRESULT got =
          AccessibleObjectFromWindow(platform::win32::windowOf(*window().Main_PB), OBJID_CLIENT,
                                     IID_IAccessible, reinterpret_cast<void**>(&board_));
      EXPECT_EQ(got, S_OK);
    }
    return board_;
  }
  std::string name(long id) {
    BSTR value = nullptr;
    EXPECT_EQ(board()->get_accName(child(id), &value), S_OK) << id;
    return text(value);
  }
  // Child ids count the cells column by column from 1.
  std::string cell(int column, int row) { return name(1 + column * 8 + row); }
  // Announcements are said once the message that brought them is handled.
  std::string announced() {
    Sleep(2 * USER_TIMER_MINIMUM);
    driver::settle();
    BSTR value = nullptr;
    board()->get_accValue(child(CHILDID_SELF), &value);
    return text(value);
  }
  static void key(driver::Key k) { driver::pressKey(window(), k); }

 private:
  IAccessible* board_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(MsaaTest, TheBoardIsATableOfSixtyFourNamedCells) {
  ASSERT_NE(board(), nullptr);
  long count = 0;
  EXPECT_EQ(board()->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 64);
  EXPECT_EQ(name(CHILDID_SELF), "盤面");
  VARIANT role;
  EXPECT_EQ(board()->get_accRole(child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);
  EXPECT_EQ(board()->get_accRole(child(5), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_CELL);
  EXPECT_EQ(cell(0, 0), "1列 1行 空き");
  EXPECT_EQ(cell(2, 7), "3列 8行 空き");
  EXPECT_EQ(cell(7, 7), "8列 8行 空き");
  BSTR none = nullptr;
  EXPECT_EQ(board()->get_accName(child(65), &none), E_INVALIDARG);
  // Where a cell lies, and which one lies at a point.
  long x = 0, y = 0, width = 0, height = 0;
  EXPECT_EQ(board()->accLocation(&x, &y, &width, &height, child(1 + 2 * 8 + 7)), S_OK);
  const int dpi = platform::win32::dpiOf(window());
  EXPECT_EQ(width, platform::win32::toWindow(20, dpi));
  VARIANT at;
  EXPECT_EQ(board()->accHitTest(x + width / 2, y + height / 2, &at), S_OK);
  EXPECT_EQ(at.lVal, 1 + 2 * 8 + 7);
}

TEST_F(MsaaTest, KeysPlayAndEveryChangeIsTold) {
  chooseMode(1);
  ASSERT_NE(board(), nullptr);
  announced();
  key(driver::Key::kDigit3);
  key(driver::Key::kReturn);
  EXPECT_EQ(cell(2, 7), "3列 8行 ○");
  EXPECT_EQ(announced(), "○ 3列 8行");
  VARIANT focus;
  EXPECT_EQ(board()->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, 1 + 2 * 8 + 6) << "the chosen column's landing cell";
  key(driver::Key::kDigit4);
  key(driver::Key::kDown);
  EXPECT_EQ(announced(), "× 4列 8行");
  // Wine's out-of-context events arrive through this thread's messages.
  driver::settle();
  bool renamed = false, valueChanged = false;
  for (const auto& [event, id] : heard()) {
    renamed = renamed || (event == EVENT_OBJECT_NAMECHANGE && id == 1 + 2 * 8 + 7);
    valueChanged = valueChanged || event == EVENT_OBJECT_VALUECHANGE;
  }
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(valueChanged);
}

void post(HWND window, UINT down, UINT up, WPARAM vk) {
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC) << 16);
  PostMessageW(window, down, vk, 1 | scan);
  PostMessageW(window, up, vk, 1 | scan | static_cast<LPARAM>(3u << 30));
}

void CALLBACK endStuckMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// The board has the system's keyboard focus, so a screen reader asking for it finds
// the table's focused cell; the keys that reach it are the window's, for the game
// and for the menus alike.
TEST_F(MsaaTest, TheBoardHasTheFocusAndHandsTheKeysOn) {
  chooseMode(1);
  driver::settle();
  HWND focus = GetFocus();
  ASSERT_EQ(focus, platform::win32::windowOf(*window().Main_PB));
  post(focus, WM_KEYDOWN, WM_KEYUP, '3');
  post(focus, WM_KEYDOWN, WM_KEYUP, VK_RETURN);
  driver::settle();
  EXPECT_EQ(Engine::getBordState(2, 7), kFirstPlayer);
  VARIANT state;
  EXPECT_EQ(board()->get_accState(child(1 + 2 * 8 + 6), &state), S_OK);
  EXPECT_NE(state.lVal & STATE_SYSTEM_FOCUSED, 0);
  // F10, Enter: the first menu's first item, 新規ゲーム.
  post(focus, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10);
  post(focus, WM_KEYDOWN, WM_KEYUP, VK_DOWN);
  post(focus, WM_KEYDOWN, WM_KEYUP, VK_RETURN);
  const UINT_PTR timer = SetTimer(nullptr, 0, 3000, &endStuckMenu);
  driver::settle();
  KillTimer(nullptr, timer);
  EXPECT_EQ(Engine::stones(kFirstPlayer), 0) << "a new game, chosen by the menus' keys";
}

TEST_F(MsaaTest, TheAboutWindowDescribesItsPicture) {
  choose(window().M_H_ver);
  IAccessible* about = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(platform::win32::windowOf(form2()), OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&about)),
            S_OK);
  BSTR value = nullptr;
  EXPECT_EQ(about->get_accDescription(child(CHILDID_SELF), &value), S_OK);
  const std::string description = text(value);
  EXPECT_NE(description.find("たて・よこ・ななめ"), std::string::npos) << description;
  about->Release();
}

}  // namespace
