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

// Completed by each backend (backend.h lists what a backend defines).
class FormWindow;
struct BackendAccess;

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

  // Controls, valid from CreateControls until the window is unloaded. `parent` null
  // means the window's client area, or the menu bar.
  PictureBox* AddPictureBox(const PictureBoxDesign& design, PictureBox* parent = nullptr);
  MenuItem* AddMenu(MenuItem* parent, const char* caption, std::function<void()> click = {});
  MenuItem* AddMenu(MenuItem* parent, const char* caption, MenuArray& array);
  void AddSeparator(MenuItem* parent);

 private:
  friend class FormWindow;
  friend struct BackendAccess;
  void mouseDown(std::int16_t button, std::int16_t shift, float x, float y);
  void destroy();

  // Defined by the backend, as backend.h lists them.
  void createWindow();   // hidden, with its client area; window_ set
  void fixWindowSize();  // once the controls and menus are in: the client area keeps its size
  void destroyWindow();  // hides it and lets it go; window_ already null
  // The outer top-left corner in pixels, fractional where a pixel of the screen is
  // a fraction of one of the game's: a window placed relative to another is then
  // rounded once, to the screen's pixel, not first to the game's.
  float outerX() const;
  float outerY() const;
  void moveOuter(float x, float y);

  const char* caption_;
  BorderStyle border_;
  int clientWidth_;
  int clientHeight_;
  Color backColor_;
  const char* picture_;
  std::vector<const char*> icons_;

  FormWindow* window_ = nullptr;
  std::vector<std::unique_ptr<PictureBox>> pictureBoxes_;
  std::vector<std::unique_ptr<MenuItem>> menuItems_;
  std::vector<MenuArray*> menuArrays_;
};

}  // namespace platform
