// SPDX-License-Identifier: MIT
// Inside the browser backend only: what its handles and windows stand for, the
// decoded pictures, and the page's side of the backend (tesselin.js), which the
// C++ side reaches through the functions below and which calls back by id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/picture_box.h"

namespace platform {

// A persistent image: RGBA rows from the top, 4 bytes a pixel, always opaque, the
// layout of the canvas's ImageData, so presenting it copies no pixel by hand.
struct DeviceContext {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  DeviceContext(int w, int h, Color fill);
  // The picture stored under a resource path, drawn at the top-left corner.
  void draw(const char* picture);
};

struct PersistentImage {
  explicit PersistentImage(int w, int h, Color fill) : dc(w, h, fill) {}
  DeviceContext dc;
};

// The on-screen part of a picture surface: a canvas of the page, known there by id.
class Surface {
 public:
  Surface(PictureBox* box, int id, bool visible) : box(box), id(id), visible(visible) {}
  ~Surface();
  PictureBox* box;  // null once the box went first
  int id;
  bool visible;
};

class FormWindow {
 public:
  FormWindow(Form* form, int id) : form(form), id(id) {}
  ~FormWindow();
  Form* form;  // null once the form let go of the window
  int id;
  bool enabled = true;
  bool shown = false;
  std::vector<std::unique_ptr<Surface>> surfaces;
};

struct MenuItem::Native {
  int id = 0;
  std::string caption;
};

struct BackendAccess {
  static FormWindow* window(const Form& form) { return form.window_; }
  static Surface* surface(const PictureBox& box) { return box.surface_; }
  static int menuId(const MenuItem& item) { return item.native_->id; }
  static void pressed(Form& form, std::int16_t button, std::int16_t shift, float x, float y) {
    form.mouseDown(button, shift, x, y);
  }
  static void triggered(MenuItem& item) { item.triggered(); }
  static void keyDown(Form& form, std::int16_t code, std::int16_t shift) { form.keyDown(code, shift); }
  static void detach(PictureBox& box) { box.surface_ = nullptr; }
};

// The objects that the page's events name by id.
FormWindow* windowById(int id);
Surface* surfaceById(int id);
MenuItem* menuItemById(int id);
void forgetWindow(int id);
void rememberSurface(Surface* surface);
void forgetSurface(int id);
void rememberMenuItem(int id, MenuItem* item);
void forgetMenuItem(int id);

}  // namespace platform

// The page's side (tesselin.js). Sizes and places are in the game's pixels.
extern "C" {
int tesselin_picture_width(const char* path);
int tesselin_picture_height(const char* path);
void tesselin_picture_pixels(const char* path, std::uint8_t* rgba);
int tesselin_window_create(const char* caption, int framed, int width, int height, const char* icon,
                           const std::uint8_t* rgba);
void tesselin_window_show(int window);
// keyboard.js: starts handing the page's keys on to tesselin_on_window_key.
void tesselin_keys_listen();
// accessibility.js: the grid over a surface, its cells' names and focused cell, a
// window's description, an announcement.
void tesselin_access_table(int surface, const char* name, int columns, int rows, int left, int top,
                           int pitch);
void tesselin_access_cell(int surface, int column, int row, const char* name);
void tesselin_access_focus(int surface, int column, int row);
void tesselin_access_description(int window, const char* text);
void tesselin_access_announce(const char* text);
void tesselin_window_destroy(int window);
void tesselin_window_enable(int window, int enabled);
int tesselin_window_x(int window);
int tesselin_window_y(int window);
void tesselin_window_move(int window, int x, int y);
int tesselin_surface_create(int window, int parent, int x, int y, int width, int height, int visible);
void tesselin_surface_present(int surface, const std::uint8_t* rgba, int width, int height);
void tesselin_surface_show(int surface, int visible);
int tesselin_menu_create(int window, int parent, const char* caption);
void tesselin_menu_check(int item, int checked);
void tesselin_menu_separator(int item);
// Ends the program with `status` once the event now handled has returned.
void tesselin_exit_soon(int status);
// Shows the error box and leaves whatever code of the program runs: its OK ends
// the program through tesselin_on_error_answered.
[[noreturn]] void tesselin_error_box(const char* text);
}
