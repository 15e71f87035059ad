// SPDX-License-Identifier: MIT
// The engine in a page: a side module that the page has fetched before main
// (tesselin.js), loaded with dlopen at its first call. The page's loader
// refuses a module whose imports the program does not provide, as a system's loader
// refuses undefined symbols. A fault in a library is the page's error rather than a
// signal: the page asks which call ran to name it in its line.
#include "platform/library.h"

#include <dlfcn.h>
#include <emscripten.h>

#include <cstddef>
#include <exception>
#include <map>
#include <string>

#include "backend_objects.h"
#include "platform/backend.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The library call that runs now (the page's one thread), or nulls between calls. A
// call that a trap ended never returned, so after the trap they still name it.
const char* runningLibrary = nullptr;
const char* runningFunction = nullptr;

void* loadLibrary(const char* library) {
  static std::map<std::string, void*> handles;
  if (auto it = handles.find(library); it != handles.end()) return it->second;
  const std::string file = std::string(library) + ".wasm";
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* text = dlerror();
    std::string why = text != nullptr ? text : file + ": the loader gave no reason";
    // The page's loader puts the error of the module on a line of its own.
    for (std::size_t at = why.find('\n'); at != std::string::npos; at = why.find('\n', at))
      why.replace(at, 1, ": ");
    RaiseError(ErrorNumber::kLibraryNotLoaded,
               "Cannot load library " + std::string(library) + " (" + why + ")");
  }
  handles.emplace(library, handle);
  return handle;
}

}  // namespace

LibraryCall::LibraryCall(const char* library, const char* function) noexcept
    : outerLibrary_(runningLibrary), outerFunction_(runningFunction) {
  runningLibrary = library;
  runningFunction = function;
}

LibraryCall::~LibraryCall() {
  // An exception out of a library's C function ends the program: the page's line
  // still names the function.
  if (std::uncaught_exceptions() > 0) return;
  runningLibrary = outerLibrary_;
  runningFunction = outerFunction_;
}

void* BindLibraryFunction(const char* library, const char* function) {
  void* address = dlsym(loadLibrary(library), function);
  if (address == nullptr)
    RaiseError(ErrorNumber::kEntryPointNotFound,
               "Cannot find function " + std::string(function) + " in library " + std::string(library));
  return address;
}

}  // namespace platform

extern "C" {

// After a trap or an exception the page asks which library call was running, to
// name it in its one line; nulls when none was.
EMSCRIPTEN_KEEPALIVE const char* tesselin_running_library() {
  return platform::runningFunction != nullptr ? platform::runningLibrary : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* tesselin_running_function() { return platform::runningFunction; }

}  // extern "C"
