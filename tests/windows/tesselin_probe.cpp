// SPDX-License-Identifier: MIT
// The program's own start-up on the Win32 backend, with what a test can see from
// outside the process: a line "shown" on stderr once the main window is shown,
// and then, as the first event of the program's loop, with the argument "quit" the
// Quit item chosen, with "close" the main window closed through the system, with
// "about-close" the same while the about window is open, which the about window's
// close then lets through. Otherwise the probe ends with status 3.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Form1.h"
#include "Form2.h"
#include "MainModule.h"
#include "platform/runtime.h"

namespace {

enum class Then { kStop, kQuit, kClose, kAboutClose } then = Then::kStop;

void post(const platform::Form& form, UINT message, WPARAM wParam) {
  PostMessageW(platform::win32::windowOf(form), message, wParam, 0);
}

void command(const platform::MenuItem& item) {
  PostMessageW(platform::win32::windowOf(item), WM_COMMAND, platform::win32::commandOf(item), 0);
}

// Runs from the loop once the messages posted so far are handled.
void CALLBACK next(HWND, UINT, UINT_PTR timer, DWORD) {
  static int step = 0;
  ++step;
  switch (then) {
    case Then::kQuit:
      command(*form1().M_F_Quit);
      break;
    case Then::kClose:
      post(form1(), WM_SYSCOMMAND, SC_CLOSE);
      break;
    case Then::kAboutClose:
      if (step == 1) {
        command(*form1().M_H_ver);
        return;
      }
      if (step == 2) {
        // The main window is disabled: this close does nothing.
        post(form1(), WM_SYSCOMMAND, SC_CLOSE);
        return;
      }
      if (step == 3) {
        std::fprintf(stderr, form1().Loaded() ? "main window still loaded\n" : "main window gone\n");
        post(form2(), WM_LBUTTONDOWN, MK_LBUTTON);
        return;
      }
      if (step == 4) {
        post(form1(), WM_SYSCOMMAND, SC_CLOSE);
        return;
      }
      break;
    case Then::kStop:
      break;
  }
  if (step > 5 || then == Then::kStop) {
    KillTimer(nullptr, timer);
    std::fprintf(stderr, "still running\n");
    std::fflush(nullptr);
    std::_Exit(3);
  }
}

void startup() {
  MainModule::Main();
  if (form1().Visible()) std::fprintf(stderr, "shown\n");
  std::fflush(stderr);
  SetTimer(nullptr, 0, 50, &next);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "quit") == 0) then = Then::kQuit;
  if (argc > 1 && std::strcmp(argv[1], "close") == 0) then = Then::kClose;
  if (argc > 1 && std::strcmp(argv[1], "about-close") == 0) then = Then::kAboutClose;
  return platform::RunProgram(argc, argv, &startup);
}
