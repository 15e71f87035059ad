// SPDX-License-Identifier: MIT
// The program in a page: the page has fetched the engine and decoded the pictures
// before main runs (tesselin.js); main builds the windows and returns to the
// browser, which then delivers the events one at a time, each to its end.
#include "platform/runtime.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend_objects.h"
#include "platform/backend.h"

namespace platform {

int RunProgram(int /*argc*/, char** /*argv*/, void (*startup)()) {
  startup();
  // main returns to the browser, but the program lives on in its windows' events.
  emscripten_exit_with_live_runtime();
}

// The last window went: the program ends once the event that unloaded it is handled,
// as a desktop's event loop ends after its handler returns, and the page says so.
void ExitEventLoop(int status) { tesselin_exit_soon(status); }

void End() {
  std::fflush(nullptr);
  std::_Exit(0);
}

void RaiseError(ErrorNumber number, const std::string& description) {
  std::fprintf(stderr, "Tesselin: run-time error %d: %s\n", static_cast<int>(number), description.c_str());
  std::fflush(stderr);
  const std::string text = "Run-time error " + std::to_string(static_cast<int>(number)) + ":\n" + description;
  tesselin_error_box(text.c_str());
}

}  // namespace platform

extern "C" {

EMSCRIPTEN_KEEPALIVE void tesselin_on_exit(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

// The error box's OK: the end, with the status of a failure.
EMSCRIPTEN_KEEPALIVE void tesselin_on_error_answered() { tesselin_on_exit(1); }

}  // extern "C"
