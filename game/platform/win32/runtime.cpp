// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <cstdio>
#include <string>

#include "backend_objects.h"

namespace platform {

int RunProgram(int /*argc*/, char** /*argv*/, void (*startup)()) {
  // The program reads no command line.
  startup();
  // One event at a time, on this one thread, until the last window is unloaded.
  MSG message{};
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

void ExitEventLoop(int status) { PostQuitMessage(status); }

void End() {
  std::fflush(nullptr);
  ExitProcess(0);
}

namespace {

// Nobody can answer a box on a window station that has no desktop to show it on
// (a service's); there the report goes to stderr alone.
bool interactive() {
  HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed))
    return true;
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

void RaiseError(ErrorNumber number, const std::string& description) {
  const int code = static_cast<int>(number);
  std::fprintf(stderr, "Tesselin: run-time error %d: %s\n", code, description.c_str());
  std::fflush(stderr);
  if (interactive()) {
    const std::wstring text =
        L"Run-time error " + std::to_wstring(code) + L":\n" + win32::widen(description.c_str());
    // Task-modal: every window of the program is disabled while the box is up, so
    // that no press or menu runs any of the program's code any more.
    MessageBoxW(nullptr, text.c_str(), L"Tesselin", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
  }
  std::fflush(nullptr);
  ExitProcess(1);
}

}  // namespace platform
