// SPDX-License-Identifier: MIT
// The backend contract: every function a backend defines, declared once, with when
// the neutral code calls it; and the few things the neutral code offers a backend in
// return. A backend is one folder (qt/, win32/, web/) whose CMakeLists.txt calls
// tesselin_add_backend() with what it has beyond the five files every backend has
// (form.cpp, picture_box.cpp, menu.cpp, graphics.cpp, runtime.cpp: the parts below),
// on a POSIX system ${TESSELIN_PLATFORM_POSIX} among them (posix/: loading a
// library, the process's start and end). It includes this header and its own private
// header, backend_objects.h, which completes the types below; nothing outside its
// folder sees them. The neutral code (form.cpp, picture_box.cpp, menu.cpp,
// graphics.cpp, accessibility.cpp, arithmetic.cpp of this folder) does the bookkeeping: the order of
// loading, the count of windows, twips, menu arrays, the checks of BitBlt, the
// picture cache; the backend makes the things on screen. The platform's library is
// compiled so that a function defined without a declaration before it is an error
// (-Wmissing-declarations, clang's -Wmissing-prototypes): a backend's definition
// that strays from its declaration here is caught, not taken for a new function.
//
// The backend reaches nothing private of the interface classes: what it needs of
// them is handed to it here, and what it reports goes through the calls back below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accessibility.h"
#include "form.h"
#include "graphics.h"
#include "library.h"
#include "menu.h"
#include "picture_box.h"
#include "runtime.h"

namespace platform {

// Types the backend completes:
//   FormWindow         a form's top-level window: its frame, title bar with the
//                      caption, the icon and a close box only (kFixedSingle) or none
//                      (kNone), the menu bar, and the client area below it
//   Surface            the on-screen part of a picture surface, a child of the
//                      client area or of another surface
//   PersistentImage    a picture surface's persistent image; its HDC points into it
//   DeviceContext      what HDC points to (graphics.h); on Win32 gdi32's own HDC
//                      instead (TESSELIN_BACKEND_WIN32 on the interface target)
//   MenuItem::Native   a menu item's native item and, if it has one, its submenu
//   Picture            a picture decoded from a resource path
struct Picture;

// ---- Windows (Form, form.h) ----

// Load, first: the window made hidden, with its caption, icon, back colour and
// picture on a client area of design.clientWidth x design.clientHeight pixels; its
// events call back for `form`.
FormWindow* NewFormWindow(Form& form, const WindowDesign& design);
// Load, after CreateControls has added the surfaces and menus: the client area keeps
// exactly its size below the menu bar, one line of captions, not resizable.
void FitFormWindow(FormWindow& window, int clientWidth, int clientHeight);
// Show, once the form is loaded: shows the window modeless, in front of `owner`
// (null for none), which nothing else ties to it.
void ShowFormWindow(FormWindow& window, FormWindow* owner);
// Unload, once the form's surfaces and menu items are gone: hides the window and lets
// it go; may run inside one of the window's own event handlers.
void DestroyFormWindow(FormWindow& window);
// The form's destructor at the program's end, once its surfaces and menu items are
// gone: the window, if the system keeps it, raises nothing for the form any more.
void ReleaseFormWindow(FormWindow& window);
// Visible, Enabled and SetEnabled of a loaded form. A disabled window, its menus and
// its surfaces take no input and its close box does nothing.
bool FormWindowVisible(const FormWindow& window);
bool FormWindowEnabled(const FormWindow& window);
void EnableFormWindow(FormWindow& window, bool enabled);
// Left, Top, SetLeft and SetTop of a loaded form: the outer top-left corner on the
// screen, in pixels, fractional where a pixel of the screen is a fraction of one of
// the game's: a window placed relative to another is then rounded once, to the
// screen's pixel, not first to the game's.
float FormWindowX(const FormWindow& window);
float FormWindowY(const FormWindow& window);
void MoveFormWindow(FormWindow& window, float x, float y);
// Calls back: FormMouseDown on a press of the left, right or middle button on the
// client area outside any surface; FormKeyDown for a key pressed while the window is
// the active one and enabled, once per press (not for the repeats of a held key),
// unless a menu takes it (F10, Alt alone, Alt with a letter, and every key while a
// menu or the menu bar has the keyboard); Form::Unload when the close box (or the
// system) asks to close an enabled window. The keys are the backend's keyboard file
// (qt/keyboard.cpp, win32/keyboard.cpp, web/keyboard.cpp).

// ---- Picture surfaces (PictureBox, picture_box.h) ----

// The box's constructor, first: a persistent image of design.width x design.height
// pixels, the design's picture at its top-left corner on its back colour.
PersistentImage* NewImage(const PictureBoxDesign& design);
// The box's destructor, last: the image goes.
void DeleteImage(PersistentImage* image);
// hDC: the image's handle, valid while the box lives.
HDC ImageDC(PersistentImage& image);
// The box's constructor, then: the surface on the window's client area or, given a
// `parent`, on that surface, showing `image`; its events go to `box`.
Surface* NewSurface(PictureBox& box, PersistentImage& image, const PictureBoxDesign& design,
                    FormWindow& window, Surface* parent);
// The box's destructor: the surface raises nothing more and forgets the image; it
// may stay until its window goes.
void DetachSurface(Surface& surface);
// Refresh: presents the image at once, before it returns.
void PresentSurface(Surface& surface);
// Visible and SetVisible: a surface shown again shows its image as it is now, drawn
// into while it was hidden.
bool SurfaceVisible(const Surface& surface);
void ShowSurface(Surface& surface, bool visible);
// Raises, through the box's public handlers: MouseDown for a press of the left,
// right or middle button (the codes of picture_box.h, X and Y in the surface's
// pixels); Click for a press and a release over the same surface; neither for the
// second press of a double-click. The image is shown with each pixel a whole square
// of device pixels, never smoothed. Calls back SurfaceGone when the surface goes
// before its box (its window was destroyed).

// ---- Menus (MenuItem, menu.h) ----

// The item's constructor: an item of the menu bar (parent null), which opens a
// submenu, or the next item of parent's submenu; "&" marks the access key.
MenuItem::Native* NewMenuItem(MenuItem& item, FormWindow& window, MenuItem::Native* parent,
                              const char* caption);
// The item's destructor: the native item raises nothing more; it may stay until its
// window goes.
void DeleteMenuItem(MenuItem::Native* native);
// SetChecked: the mark only the program sets; choosing never toggles it.
void MarkMenuItem(MenuItem::Native& native, bool checked);
// Caption: the caption as given, "&" included.
std::string MenuItemCaption(const MenuItem::Native& native);
// AddSeparator: a line after the items of this item's submenu so far.
void AddMenuSeparator(MenuItem::Native& native);
// Calls back: MenuItemChosen when the item is chosen by mouse or keyboard.

// ---- What a screen reader is told (accessibility.h) ----
// Each backend's accessibility.cpp, through the platform's accessibility API. The
// neutral code calls them only for a loaded window and a surface that is still there.

// SetAccessibleTable: from then on the surface shows as a table of table.columns x
// table.rows cells, each named by table.cellName whenever a tool reads it.
void ShowSurfaceTable(Surface& surface, AccessibleTable table);
// SetAccessibleFocus: that cell of the surface's table is the focused one, (-1, -1)
// for none; a tool following the focus hears of it while the window is active.
void FocusSurfaceCell(Surface& surface, int column, int row);
// AccessibleCellsChanged, after a redraw: tools hear of each cell of the surface's
// table whose name changed since they last heard.
void RenameSurfaceCells(Surface& surface);
// SetAccessibleDescription: the window's description, the text its picture shows.
void DescribeFormWindow(FormWindow& window, const char* text);
// Announce: said to the user from the window; what one event of the program brought
// is said together, in order, once its handler returned.
void AnnounceFromFormWindow(FormWindow& window, const std::string& text);

// ---- Drawing (graphics.h) ----

// BitBlt, once the raster operation is SRCCOPY and both handles are set: copies the
// block between two persistent images, without scaling, clipped to both (CopyRows
// does that for rows of 4-byte pixels). Non-zero when the copy was made.
std::int32_t CopyBlock(HDC to, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       HDC from, std::int32_t fromX, std::int32_t fromY);
// LoadPicture, at a picture's first use: the picture stored under a resource path
// (":/art/tiles.png"), or null when it can't be read.
std::shared_ptr<const Picture> DecodePicture(const char* path);

// ---- The program (runtime.h, library.h) ----

// Four duties the game calls by themselves, so their declarations are the ones of
// runtime.h and library.h, which this header includes:
//   RunProgram(argc, argv, startup): the process's start (posix::StartProcess first
//     on POSIX), the application, startup(), then one event at a time until
//     ExitEventLoop; returns the exit status.
//   End(): ends the process at once with status 0 (posix/ on POSIX, web/ in a page).
//   RaiseError(number, description): "Tesselin: run-time error N: description" on
//     stderr, a modal box titled "Tesselin" where a person can answer it, then the
//     end with status 1; nothing of the program runs after it.
//   BindLibraryFunction(library, function): the system's loader, posix/ (dlopen),
//     web/ (the page's dlopen) or win32/ (LoadLibraryExW), with LibraryCall's
//     constructor and destructor: a declared function's first call loads the
//     library and binds the function inside a marked call; each of its calls is
//     marked while it runs.

// Unload of the last loaded window: leaves the event loop that RunProgram runs, which
// then returns `status`.
void ExitEventLoop(int status);

// ---- What the neutral code offers a backend ----

// The calls back: a press on a form's client area; a key for a form, in the codes of
// form.h (kKeyReturn...) with the shift masks of picture_box.h; an item chosen; a
// surface gone before its box, which then has none.
void FormMouseDown(Form& form, std::int16_t button, std::int16_t shift, float x, float y);
void FormKeyDown(Form& form, std::int16_t keyCode, std::int16_t shift);
void MenuItemChosen(MenuItem& item);
void SurfaceGone(PictureBox& box);

// The backend's objects behind the interface classes, for its own code and its
// tests: the form's window (null while it is not loaded), the box's surface (null
// once its window went) and the item's native item.
FormWindow* WindowOf(const Form& form);
Surface* SurfaceOf(const PictureBox& box);
const MenuItem::Native& NativeOf(const MenuItem& item);

// The picture stored under a resource path, decoded (DecodePicture) at its first use
// and kept for the rest of the program, so that a window loaded again decodes
// nothing. A picture that can't be read raises the runtime's error.
const Picture& LoadPicture(const char* path);

// An image's pixels as a block copy sees them: 4 bytes a pixel, rows from the top,
// `stride` bytes apart.
template <typename Byte>
struct PixelRows {
  Byte* pixels;
  std::int64_t width;
  std::int64_t height;
  std::int64_t stride;
};
// Copies the width x height block at (fromX, fromY) of `from` to (x, y) of `to`,
// clipped to both images, whatever the arguments.
void CopyRows(const PixelRows<std::uint8_t>& to, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height, const PixelRows<const std::uint8_t>& from, std::int32_t fromX,
              std::int32_t fromY);

}  // namespace platform
