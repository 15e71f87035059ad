// SPDX-License-Identifier: MIT
#include "platform/library.h"

#include <map>
#include <string>

#include "backend_objects.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Handles of the libraries loaded so far, by the name the program declared.
std::map<std::string, HMODULE>& loadedLibraries() {
  static std::map<std::string, HMODULE> libraries;
  return libraries;
}

// The folder of the program's own file, with its trailing backslash.
std::wstring programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

HMODULE loadLibrary(const char* library) {
  auto& libraries = loadedLibraries();
  if (auto it = libraries.find(library); it != libraries.end()) return it->second;
  const std::wstring file = win32::widen(library) + L".dll";
  // The program's own folder, then the system's: never the current folder, nor
  // the folders of PATH, where anybody may have left a file of that name.
  HMODULE handle = LoadLibraryExW(file.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  DWORD error = handle == nullptr ? GetLastError() : 0;
  if (handle == nullptr && error == ERROR_INVALID_PARAMETER) {
    // A system that doesn't know these flags: the file beside the program, by its
    // full path.
    const std::wstring path = programFolder() + file;
    handle = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    error = handle == nullptr ? GetLastError() : 0;
  }
  if (handle == nullptr)
    RaiseError(ErrorNumber::kLibraryNotLoaded, "Cannot load library " + std::string(library) + " (" +
                                                   win32::narrow(file) + ", system error " +
                                                   std::to_string(error) + ")");
  libraries.emplace(library, handle);
  return handle;
}

}  // namespace

// A library that brings the process down is the system's crash report to make:
// nothing is said before it.
LibraryCall::LibraryCall(const char* /*library*/, const char* /*function*/) noexcept
    : outerLibrary_(nullptr), outerFunction_(nullptr) {}

LibraryCall::~LibraryCall() = default;

void* BindLibraryFunction(const char* library, const char* function) {
  HMODULE handle = loadLibrary(library);
  FARPROC address = GetProcAddress(handle, function);
  if (address == nullptr)
    RaiseError(ErrorNumber::kEntryPointNotFound,
               "Cannot find function " + std::string(function) + " in library " + std::string(library));
  return reinterpret_cast<void*>(address);
}

}  // namespace platform
