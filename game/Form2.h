// SPDX-License-Identifier: MIT
// The about window: one picture with the title and the rules. A press of any mouse
// button anywhere on it closes it, and so do Escape and Enter; while it is open the
// main window is disabled.
#pragma once

#include <cstdint>

#include "platform/form.h"

class Form2 final : public platform::Form {
 public:
  Form2();

 private:
  void Form_Load() override;
  void Form_MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) override;
  void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) override;
  void Form_Unload(std::int16_t& Cancel) override;
};

Form2& form2();
