// SPDX-License-Identifier: MIT
// A window of the program: loaded from its design, hidden, with its load handler run
// to the end; shown; enabled and disabled; placed in twips; unloaded, which runs its
// unload handler. When the last loaded window is unloaded the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "graphics.h"
#include "menu.h"
#include "picture_box.h"

namespace platform {

// Completed by each backend (backend.h declares what a backend defines).
class FormWindow;

enum class BorderStyle {
  kFixedSingle,  // title bar with a close box, the menu bar below it, not resizable, no max/min box
  kNone,         // no title bar, no border, no menu; no taskbar button of its own
};

struct FormDesign {
  const char* caption = "";
  BorderStyle border = BorderStyle::kFixedSingle;
  int clientWidth = 0;  // pixels, below the menu bar
  int clientHeight = 0;
  Color backColor{255, 255, 255};
  const char* picture = nullptr;                  // resource path, drawn at (0, 0) of the client area
  std::initializer_list<const char*> icons = {};  // resource paths: the sizes of one icon
};

// A form's design as the form keeps it for its window, which each Load makes anew.
struct WindowDesign {
  const char* caption;
  BorderStyle border;
  int clientWidth;  // pixels, below the menu bar
  int clientHeight;
  Color backColor;
  const char* picture;
  std::vector<const char*> icons;
};

// Keys as a key press hands them on: the virtual-key codes of the desktop. The
// letters and the digits of the main keyboard are their upper-case ASCII codes.
inline constexpr std::int16_t kKeyReturn = 0x0D;  // Enter, on the main keyboard and the keypad
inline constexpr std::int16_t kKeyEscape = 0x1B;
inline constexpr std::int16_t kKeySpace = 0x20;
inline constexpr std::int16_t kKeyLeft = 0x25;
inline constexpr std::int16_t kKeyUp = 0x26;
inline constexpr std::int16_t kKeyRight = 0x27;
inline constexpr std::int16_t kKeyDown = 0x28;
inline constexpr std::int16_t kKey0 = 0x30;        // to kKey0 + 9
inline constexpr std::int16_t kKeyNumpad0 = 0x60;  // to kKeyNumpad0 + 9, with Num Lock on

// Positions of windows are kept in twips, 15 to the pixel.
inline constexpr float kTwipsPerPixel = 15.0f;

class Form {
 public:
  explicit Form(const FormDesign& design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Creates the window hidden, with its picture surfaces and menus, and runs
  // Form_Load. Does nothing if the window is loaded already.
  void Load();
  // Makes the window visible, loading it first if need be. The caller goes on at
  // once: a window is always shown modeless. A window shown for an `owner` stays
  // in front of it on the screen; nothing else ties the two.
  void Show(const Form* owner = nullptr);
  // Runs Form_Unload and, unless it sets Cancel, destroys the window.
  void Unload();
  bool Loaded() const { return window_ != nullptr; }
  bool Visible() const;

  // A disabled window, its menus and its picture surfaces take no mouse or keyboard
  // input, and its close box does nothing.
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // The outer top-left corner of the window on the screen, in twips.
  float Left() const;
  float Top() const;
  void SetLeft(float twips);
  void SetTop(float twips);

 protected:
  // Called by Load: creates the window's picture surfaces and menus.
  virtual void CreateControls() {}
  virtual void Form_Load() {}
  virtual void Form_Unload(std::int16_t& /*Cancel*/) {}
  virtual void Form_MouseDown(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {
  }
  // A key pressed while the window is the active one and enabled, and no menu takes
  // it (F10, Alt and the access keys stay the menu bar's). Shift holds the shift
  // keys' masks of picture_box.h. A key held down raises it once, not again
  // for each repeat: a held Enter drops one stone.
  virtual void Form_KeyDown(std::int16_t& /*KeyCode*/, std::int16_t& /*Shift*/) {}

  // Controls, valid from CreateControls until the window is unloaded. `parent` null
  // means the window's client area, or the menu bar.
  PictureBox* AddPictureBox(const PictureBoxDesign& design, PictureBox* parent = nullptr);
  MenuItem* AddMenu(MenuItem* parent, const char* caption, std::function<void()> click = {});
  MenuItem* AddMenu(MenuItem* parent, const char* caption, MenuArray& array);
  void AddSeparator(MenuItem* parent);

 private:
  friend void FormMouseDown(Form& form, std::int16_t button, std::int16_t shift, float x, float y);
  friend void FormKeyDown(Form& form, std::int16_t keyCode, std::int16_t shift);
  friend FormWindow* WindowOf(const Form& form);
  void destroy();

  WindowDesign design_;
  FormWindow* window_ = nullptr;
  std::vector<std::unique_ptr<PictureBox>> pictureBoxes_;
  std::vector<std::unique_ptr<MenuItem>> menuItems_;
  std::vector<MenuArray*> menuArrays_;
};

}  // namespace platform
