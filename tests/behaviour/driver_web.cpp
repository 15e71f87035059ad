// SPDX-License-Identifier: MIT
// The behaviour driver on the browser backend: DOM events dispatched to the element
// under the point, as the browser dispatches a real press, and the page read back.
// Everything runs within one task of the page, as the cases run one after another
// inside main; the page's listeners call back into the program as they do for a
// person's press.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "driver.h"
#include "platform/web/backend_objects.h"

namespace {

// The page's side of the driver, in JavaScript.
// clang-format off
// A press and release of `button` at (x, y) game pixels of an element: to the element
// under the point, where the window system would deliver it.
EM_JS(void, js_click, (const char* selector, int id, double x, double y, int button, int detail), {
  var element = Tesselin.driverElement(UTF8ToString(selector), id);
  var rect = element.getBoundingClientRect();
  var unit = rect.width / Number(getComputedStyle(element).getPropertyValue('--w') || rect.width);
  var cx = rect.left + x * unit, cy = rect.top + y * unit;
  // The topmost element of this window at the point: a press meant for a covered
  // window reaches it, as a window system's message to that window does.
  var win = element.closest('.window');
  var under = function() {
    return document.elementsFromPoint(cx, cy).filter(function(e) { return win.contains(e); })[0] || element;
  };
  var target = under();
  var init = {
    bubbles : true,
    cancelable : true,
    view : window,
    clientX : cx,
    clientY : cy,
    button : button,
    buttons : [ 1, 4, 2, 8, 16 ][button], detail : detail
  };
  target.dispatchEvent(new MouseEvent('mousedown', init));
  init.buttons = 0;
  (target.isConnected ? under() : target).dispatchEvent(new MouseEvent('mouseup', init));
});

// Whether the window's menu bar has the keyboard (a caption highlighted, as F10 or
// Alt leaves it); it is left again.
EM_JS(int, js_menu_bar_active, (int window), {
  var active = Tesselin.barWindow === Tesselin.windows[window] &&
               (Tesselin.openPath.length > 0 || !!Tesselin.itemOf(document.activeElement));
  Tesselin.closeMenus();
  return active ? 1 : 0;
});

EM_JS(void, js_choose, (int item), {
  var entry = Tesselin.items[item];
  entry.element.dispatchEvent(new MouseEvent('click', {bubbles : true, cancelable : true, button : 0}));
});

EM_JS(int, js_menu_bar_opens, (int window), {
  var first = Tesselin.windows[window].menubar.querySelector('.item');
  first.dispatchEvent(new MouseEvent('click', {bubbles : true, cancelable : true, button : 0}));
  var open = first.classList.contains('open');
  Tesselin.closeMenus();
  return open ? 1 : 0;
});

EM_JS(void, js_key, (const char* key, const char* code), {
  var init = {bubbles : true, cancelable : true, key : UTF8ToString(key), code : UTF8ToString(code)};
  var target = document.activeElement || document.body;
  target.dispatchEvent(new KeyboardEvent('keydown', init));
  target.dispatchEvent(new KeyboardEvent('keyup', init));
});

EM_JS(void, js_close, (int window), {
  var button = Tesselin.windows[window].element.querySelector('.titlebar .close');
  if (button)
    button.click();
  else
    Module['_tesselin_on_window_close'](window);
});

// Numbers of the page: 0..3 the outer rect, 4..7 the client rect from the outer
// corner, 8..11 a surface's geometry, in game pixels.
EM_JS(double, js_number, (int what, int id), {
  var u = parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--u')) || 1;
  var win = Tesselin.windows[id];
  var value = function(element, name) { return Number(element.style.getPropertyValue(name)); };
  if (what < 4) {
    var rect = win.element.getBoundingClientRect();
    return [ value(win.element, '--x'), value(win.element, '--y'), rect.width / u, rect.height / u ][what];
  }
  if (what < 8) {
    var outer = win.element.getBoundingClientRect(), client = win.client.getBoundingClientRect();
    return
        [ (client.left - outer.left) / u, (client.top - outer.top) / u, client.width / u, client.height /
          u ][what - 4];
  }
  var surface = Tesselin.surfaces[id].element;
  return [ value(surface, '--x'), value(surface, '--y'), value(surface, '--w'),
           value(surface, '--h') ][what - 8];
});

// Facts of the page as 0 or 1.
EM_JS(int, js_fact, (int what, int id, int other), {
  switch (what) {
    case 0:
      var s = Tesselin.surfaces[id].element;
      return s.getClientRects().length > 0 ? 1 : 0;
    case 1:
      return Tesselin.windows[id].element.querySelector('.titlebar') ? 1 : 0;
    case 2:
      return Tesselin.windows[id].element.querySelector('.titlebar .close') ? 1 : 0;
    case 3:
      var icon = Tesselin.windows[id].element.querySelector('.titlebar .icon');
      return icon && icon.src ? 1 : 0;
    case 4:
      var a = Tesselin.windows[id], b = Tesselin.windows[other];
      return a.shown && b.shown && a.z > b.z ? 1 : 0;
    case 5:
      return Tesselin.items[id].element.getAttribute('aria-checked') === 'true' ? 1 : 0;
    case 6:
      return Tesselin.surfaces[id].presents || 0;
  }
  return 0;
});

// Texts of the page: 0 a window's caption, 1 its menu tree, one item a line.
EM_JS(int, js_text, (int what, int id, char* buffer, int size), {
  var text = "";
  if (what === 0) text = Tesselin.windows[id].element.getAttribute('aria-label');
  if (what === 1) {
    var lines = [];
    var walk = function(menu, indent) {
      Array.prototype.forEach.call(
          menu.children, function(child) {
            if (child.classList.contains('separator')) lines.push(indent + '-');
            if (!child.classList.contains('item')) return;
            lines.push(indent + child.dataset.caption);
            var sub = child.querySelector(':scope > .menu');
            if (sub) walk(sub, indent + '  ');
          });
    };
    walk(Tesselin.windows[id].menubar, "");
    text = lines.join('\n');
  }
  return stringToUTF8(text, buffer, size);
});

// The canvas of a surface, RGBA, width x height.
EM_JS(void, js_presented, (int id, unsigned char* rgba), {
  var canvas = Tesselin.surfaces[id].view.canvas;
  HEAPU8.set(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data, rgba);
});

EM_JS(void, js_move, (int id, int x, int y), { Tesselin.place(Tesselin.windows[id].element, x, y); });

EM_JS(void, js_setup, (int shown), {
  Tesselin.onShown = function(id) { wasmTable.get(shown)(id); };
  Tesselin.driverElement = function(selector, id) {
    return selector === 'surface' ? Tesselin.surfaces[id].element : Tesselin.windows[id].client;
  };
});

// clang-format on

int windowId(const platform::Form& form) { return platform::WindowOf(form)->id; }
int surfaceId(const platform::PictureBox& box) { return platform::SurfaceOf(box)->id; }

// The DOM's numbers of the buttons: 3 and 4 are the side buttons, back and forward.
int buttonIndex(driver::Button button) {
  switch (button) {
    case driver::Button::kLeft:
      return 0;
    case driver::Button::kMiddle:
      return 1;
    case driver::Button::kRight:
      return 2;
    case driver::Button::kBack:
      return 3;
    case driver::Button::kForward:
      return 4;
  }
  return 0;
}

std::string text(int what, int id) {
  static char buffer[8192];
  js_text(what, id, buffer, sizeof buffer);
  return buffer;
}

driver::Image fromRgba(int width, int height, const std::uint8_t* rgba) {
  driver::Image image{width, height, {}};
  image.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int i = 0; i < width * height; ++i)
    image.pixels.push_back({rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]});
  return image;
}

std::map<int, std::function<void()>>& showHandlers() {
  static std::map<int, std::function<void()>> handlers;
  return handlers;
}

void surfaceShown(int id) {
  auto it = showHandlers().find(id);
  if (it != showHandlers().end() && it->second) it->second();
}

std::map<int, int>& paintMarks() {
  static std::map<int, int> marks;
  return marks;
}

}  // namespace

namespace driver {

void click(const platform::PictureBox& box, float x, float y, Button button) {
  js_click("surface", surfaceId(box), x, y, buttonIndex(button), 1);
}

// The page counts CSS pixels, whole ones at a ratio of 1, which is a game pixel.
float pressResolution(const platform::PictureBox&) { return 1.0f; }

void click(const platform::Form& form, int x, int y, Button button) {
  js_click("client", windowId(form), x, y, buttonIndex(button), 1);
}

// The page counts the presses of a double-click in the events' detail: 2 for the
// second.
void doubleClick(const platform::Form& form, int x, int y, const platform::PictureBox& box, float boxX,
                 float boxY) {
  js_click("client", windowId(form), x, y, 0, 1);
  js_click("surface", surfaceId(box), boxX, boxY, 0, 2);
}

// The browser counts a quick second press as a double-click's wherever it lands
// (a touch screen's tap as well): detail 2.
void quickClicks(const platform::PictureBox& box, Point first, Point second) {
  js_click("surface", surfaceId(box), first.x, first.y, 0, 1);
  js_click("surface", surfaceId(box), second.x, second.y, 0, 2);
}

bool menuBarActive(const platform::Form& form) { return js_menu_bar_active(windowId(form)) != 0; }

void choose(const platform::MenuItem& item) { js_choose(platform::NativeOf(item).id); }

bool menuBarOpens(const platform::Form& form) { return js_menu_bar_opens(windowId(form)) != 0; }

void pressKey(const platform::Form&, Key key) {
  if (digitOf(key) != 0) {
    const std::string digit = std::to_string(digitOf(key));
    return js_key(digit.c_str(), ("Digit" + digit).c_str());
  }
  switch (key) {
    case Key::kLeft:
      return js_key("ArrowLeft", "ArrowLeft");
    case Key::kRight:
      return js_key("ArrowRight", "ArrowRight");
    case Key::kDown:
      return js_key("ArrowDown", "ArrowDown");
    case Key::kEscape:
      return js_key("Escape", "Escape");
    case Key::kReturn:
      return js_key("Enter", "Enter");
    case Key::kSpace:
      return js_key(" ", "Space");
    case Key::kF10:
      return js_key("F10", "F10");
    default:
      return js_key("x", "KeyX");
  }
}

void close(const platform::Form& form) { js_close(windowId(form)); }

void move(const platform::Form& form, Point corner) { js_move(windowId(form), corner.x, corner.y); }

void settle() {}

Rect outerRect(const platform::Form& form) {
  const int id = windowId(form);
  return {static_cast<int>(js_number(0, id)), static_cast<int>(js_number(1, id)),
          static_cast<int>(js_number(2, id) + 0.5), static_cast<int>(js_number(3, id) + 0.5)};
}

Rect clientRect(const platform::Form& form) {
  const int id = windowId(form);
  return {static_cast<int>(js_number(4, id) + 0.5), static_cast<int>(js_number(5, id) + 0.5),
          static_cast<int>(js_number(6, id) + 0.5), static_cast<int>(js_number(7, id) + 0.5)};
}

Rect geometry(const platform::PictureBox& box) {
  const int id = surfaceId(box);
  return {static_cast<int>(js_number(8, id)), static_cast<int>(js_number(9, id)),
          static_cast<int>(js_number(10, id)), static_cast<int>(js_number(11, id))};
}

bool shown(const platform::PictureBox& box) { return js_fact(0, surfaceId(box), 0) != 0; }

std::string caption(const platform::Form& form) { return text(0, windowId(form)); }

Frame frame(const platform::Form& form) {
  const int id = windowId(form);
  Frame f;
  f.titleBar = js_fact(1, id, 0) != 0;
  f.closeBox = js_fact(2, id, 0) != 0;
  f.icon = js_fact(3, id, 0) != 0;
  return f;
}

bool keptInFrontOf(const platform::Form& form, const platform::Form& owner) {
  return js_fact(4, windowId(form), windowId(owner)) != 0;
}

std::vector<std::string> menuTree(const platform::Form& form) {
  std::vector<std::string> lines;
  std::istringstream in(text(1, windowId(form)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool checkMarkShown(const platform::MenuItem& item) {
  return js_fact(5, platform::NativeOf(item).id, 0) != 0;
}

Image image(platform::HDC hdc) { return fromRgba(hdc->width, hdc->height, hdc->pixels.data()); }

void fill(platform::HDC hdc, Rect area, Rgb colour) {
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      std::uint8_t* p = &hdc->pixels[static_cast<std::size_t>((y * hdc->width + x) * 4)];
      p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue;
    }
}

Image presented(const platform::PictureBox& box) {
  const Rect g = geometry(box);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(g.width) * g.height * 4);
  js_presented(surfaceId(box), rgba.data());
  return fromRgba(g.width, g.height, rgba.data());
}

Image picture(const char* path) {
  const int width = tesselin_picture_width(path), height = tesselin_picture_height(path);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  tesselin_picture_pixels(path, rgba.data());
  return fromRgba(width, height, rgba.data());
}

void watchPaints(const platform::PictureBox& box) {
  paintMarks()[surfaceId(box)] = js_fact(6, surfaceId(box), 0);
}

int paints(const platform::PictureBox& box) {
  return js_fact(6, surfaceId(box), 0) - paintMarks()[surfaceId(box)];
}

// The page tells when a hidden surface is shown (tesselin.js).
void onShow(const platform::PictureBox& box, std::function<void()> then) {
  showHandlers()[surfaceId(box)] = std::move(then);
}

}  // namespace driver

int main(int argc, char** argv) {
  // The function as a table index, which the page calls.
  js_setup(static_cast<int>(reinterpret_cast<std::intptr_t>(&surfaceShown)));
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(status);
}
