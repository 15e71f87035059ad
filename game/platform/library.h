// SPDX-License-Identifier: MIT
// Functions that the program declares from a shared library. Nothing is bound when
// the program starts: the first call of each function loads the library by name
// (unless it is loaded already), looks the function up by its exported name and
// keeps the address; later calls go straight to it. A library is never unloaded.
// A library or function that can't be found raises the runtime's error.
#pragma once

#include <utility>

namespace platform {

// The address of `function` in `library`, loading the library on first use. The
// library is found by the system's ordinary search from the program's own search
// path; the name gets the platform's decoration (libNAME.so.1 on Linux, NAME.dll on
// Windows). Never returns null: a failure raises the runtime's error.
void* BindLibraryFunction(const char* library, const char* function);

// Marks a call into a library, or its load, while it runs on this thread: if the
// library brings the process down there, the platform first says in one line which
// function it was in.
class LibraryCall {
 public:
  LibraryCall(const char* library, const char* function) noexcept;
  ~LibraryCall();
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;

 private:
  const char* outerLibrary_;
  const char* outerFunction_;
};

// One declared function; `Pointer` is its pointer type as the library's header
// gives it, calling convention included.
template <typename Pointer>
class LibraryFunction {
 public:
  LibraryFunction(const char* library, const char* function) : library_(library), function_(function) {}

  template <typename... Args>
  auto operator()(Args&&... args) {
    if (address_ == nullptr) address_ = reinterpret_cast<Pointer>(BindLibraryFunction(library_, function_));
    const LibraryCall call(library_, function_);
    return address_(std::forward<Args>(args)...);
  }

 private:
  const char* library_;
  const char* function_;
  Pointer address_ = nullptr;
};

}  // namespace platform
