#include "platform/library.h"

#include <dlfcn.h>

#include <map>
#include <string>

#include "platform/runtime.h"

namespace platform {

namespace {

// Handles of the libraries loaded so far, by the name the program declared.
std::map<std::string, void*>& loadedLibraries() {
  static std::map<std::string, void*> libraries;
  return libraries;
}

void* loadLibrary(const char* library) {
  auto& libraries = loadedLibraries();
  if (auto it = libraries.find(library); it != libraries.end()) return it->second;
  // A name without a slash: dlopen searches the RUNPATH of the program (this code is
  // linked into it), then the system's cache and default folders; never the
  // current folder.
  const std::string file = "lib" + std::string(library) + ".so.1";
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    RaiseError(ErrorNumber::kLibraryNotLoaded, "Cannot load library " + std::string(library) +
                                                   (why != nullptr ? " (" + std::string(why) + ")" : ""));
  }
  libraries.emplace(library, handle);
  return handle;
}

}  // namespace

void* BindLibraryFunction(const char* library, const char* function) {
  void* handle = loadLibrary(library);
  dlerror();
  void* address = dlsym(handle, function);
  if (address == nullptr)
    RaiseError(ErrorNumber::kEntryPointNotFound,
               "Cannot find function " + std::string(function) + " in library " + std::string(library));
  return address;
}

}  // namespace platform
