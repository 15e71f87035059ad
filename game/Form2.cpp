// SPDX-License-Identifier: MIT
#include "Form2.h"

#include "Form1.h"
#include "platform/accessibility.h"

Form2::Form2()
    : platform::Form({.caption = "バージョン情報",
                      .border = platform::BorderStyle::kNone,
                      .clientWidth = 171,
                      .clientHeight = 150,
                      .picture = ":/art/about.png"}) {}

// The picture's text, for those who hear the window rather than see it.
void Form2::Form_Load() {
  platform::SetAccessibleDescription(
      *this,
      "Tesselin よっつ並べて勝とう！ "
      "○と×のブロックを、下から交互に置いていきます。"
      "たて・よこ・ななめのどれかに同じブロックを先に４つ並べたほうの勝ちです！");
}

void Form2::Form_MouseDown(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {
  Unload();
}

// Escape or Enter alone, not with Ctrl or Alt, which are the system's.
void Form2::Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
  if ((Shift & (platform::kCtrlMask | platform::kAltMask)) != 0) return;
  if (KeyCode == platform::kKeyEscape || KeyCode == platform::kKeyReturn) Unload();
}

// However the window closes, the main window takes input again.
void Form2::Form_Unload(std::int16_t& /*Cancel*/) { form1().SetEnabled(true); }

Form2& form2() {
  static auto* const instance = new Form2;
  return *instance;
}
