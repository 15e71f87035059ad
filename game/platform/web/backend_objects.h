// SPDX-License-Identifier: MIT
// Inside the browser backend only: what its handles and windows stand for, the
// decoded pictures, and the page's side of the backend (tesselin.js), which the
// C++ side reaches through the functions below and which calls back by id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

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

// A decoded picture (LoadPicture), in the persistent image's layout.
struct Picture {
  DeviceContext pixels;
};

// The on-screen part of a picture surface: a canvas of the page, known there by id.
class Surface {
 public:
  Surface(PictureBox* box, PersistentImage* image, int id, bool visible)
      : box(box), image(image), id(id), visible(visible) {}
  ~Surface();
  // Presents the image on the canvas.
  void present() const;
  PictureBox* box;         // null once the box went first
  PersistentImage* image;  // the box's, null with it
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

// The program's side, which the page calls: its events by the ids it was given
// (form.cpp, picture_box.cpp, menu.cpp, keyboard.cpp), the end and the report of a
// fault (runtime.cpp).
extern "C" {
void tesselin_on_window_press(int id, int button, int shift, float x, float y);
void tesselin_on_window_close(int id);
void tesselin_on_window_key(int id, int keyCode, int shift);
void tesselin_on_surface_press(int id, int button, int shift, float x, float y);
void tesselin_on_surface_click(int id);
void tesselin_on_menu(int id);
void tesselin_on_exit(int status);
void tesselin_on_error_answered();
const char* tesselin_running_library();
const char* tesselin_running_function();
}
