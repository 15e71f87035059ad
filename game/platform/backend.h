// SPDX-License-Identifier: MIT
// The backend contract: everything a backend of the form runtime defines, in one
// place. A backend is one folder (qt/, win32/, web/) whose CMakeLists.txt calls
// tesselin_add_backend() with what it has beyond the five files every backend has
// (form.cpp, picture_box.cpp, menu.cpp, graphics.cpp, runtime.cpp: the parts
// below), on a POSIX system ${TESSELIN_PLATFORM_POSIX} among them (posix/: loading
// a library, the process's start and end). Its private header, backend_objects.h,
// completes the types below; nothing outside its folder sees them. The neutral code
// (form.cpp, arithmetic.cpp) does the bookkeeping: the order of loading, the count
// of windows, twips, menu arrays; the backend makes the things on screen.
//
// Types the backend completes
//   FormWindow            a form's top-level window: its frame, title bar with the
//                         caption, the icon and a close box only (kFixedSingle) or
//                         none (kNone), the menu bar, and the client area below it
//   Surface               the on-screen part of a picture surface, a child of the
//                         client area or of another surface
//   PersistentImage       a picture surface's persistent image; hDC points into it
//   DeviceContext         what HDC points to (graphics.h); on Win32 gdi32's own HDC
//                         instead (TESSELIN_BACKEND_WIN32 on the interface target)
//   MenuItem::Native      a menu item's native item and, if it has one, its submenu
//   BackendAccess         the backend's door into the interface classes' private
//                         members, for itself and its test header
//
// Form (form.h): what each backend defines, and when the neutral code calls it
//   Form::createWindow()  Load, first: the window made hidden, window_ set, with its
//                         caption, icon, back colour and picture on the client area
//                         of clientWidth_ x clientHeight_ pixels
//   Form::fixWindowSize() Load, after CreateControls: the controls and the menu bar
//                         are in; the client area keeps exactly its size below the
//                         bar, one line of captions, not resizable
//   Form::Show(owner)     loads if need be, shows modeless, in front of `owner`
//   Form::destroyWindow() Unload, after the controls went and window_ was cleared:
//                         hides the window and lets it go; may run inside one of
//                         the window's own event handlers
//   Form::~Form()         the program's end: a window still there lets go of the form
//   Form::Visible(), Enabled(), SetEnabled(bool)
//                         a disabled window, its menus and its surfaces take no input
//                         and its close box does nothing
//   Form::outerX(), outerY(), moveOuter(x, y)
//                         the outer top-left corner on the screen, in pixels,
//                         fractional where the screen's pixel is smaller; the
//                         backend rounds a place once, to the screen's pixel
//   calls back: Form::mouseDown on a press on the client area outside any surface;
//   Form::Unload when the close box (or the system) asks to close an enabled window
//
// PictureBox (picture_box.h)
//   PictureBox(design, window, parent)
//                         the surface on the window's client area or on `parent`, its
//                         image the design's picture on its back colour
//   ~PictureBox()         the surface may outlive the box until its window goes
//   hDC()                 the persistent image's handle, valid while the box lives
//   Refresh()             presents the image at once, before it returns
//   Visible(), SetVisible(bool)
//   raises: MouseDown for a press of the left, right or middle button (the codes of
//   picture_box.h, X and Y in the surface's pixels); Click for a press and a release
//   over the same surface; neither for the second press of a double-click. The image
//   is shown with each pixel a whole square of device pixels, never smoothed.
//
// MenuItem (menu.h)
//   MenuItem(window, parent, caption, click)
//                         an item of the menu bar (parent null), which opens a
//                         submenu, or the next item of parent's submenu; "&" marks
//                         the access key
//   ~MenuItem()           the native item may outlive it until its window goes
//   SetChecked(bool)      the mark only the program sets: choosing never toggles it
//   Caption()             the caption as given, "&" included
//   AddSeparator()        a line after this item's submenu's items so far
//   calls back: MenuItem::triggered when the item is chosen by mouse or keyboard
//
// Graphics (graphics.h)
//   BitBlt                SRCCOPY between two persistent images, clipped to both
//
// Program (runtime.h, library.h)
//   RunProgram(argc, argv, startup)
//                         the process's start (posix::StartProcess first on POSIX),
//                         the application, startup(), then one event at a time until
//                         ExitEventLoop; returns the exit status
//   End()                 ends the process at once with status 0; posix/ has it
//   RaiseError(number, description)
//                         "Tesselin: run-time error N: description" on stderr, a modal
//                         box titled "Tesselin" where a person can answer it, then the
//                         end with status 1; nothing of the program runs after it
//   BindLibraryFunction, DeclareLibrary, LibraryCall
//                         the system's loader: posix/ (dlopen) or win32/ (LoadLibraryExW)
//   ExitEventLoop(status) below: called when the last loaded window is unloaded
#pragma once

namespace platform {

// Leaves the event loop that RunProgram runs; RunProgram then returns `status`.
void ExitEventLoop(int status);

}  // namespace platform
