// SPDX-License-Identifier: MIT
// Libraries loaded with the system's own loader, once, in the program, at the first
// call: dlopen decides which file it takes and says why it takes none, and its words
// are the reason given. A file that brings the loader itself down (one cut inside a
// segment it maps, a damaged dynamic section) is the crash line's to name, as a
// crash while loading; a load that blocks (a FIFO under the name) ends the program
// after a while with one line, so that it never hangs without a word.
#include "platform/library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "os.h"
#include "platform/runtime.h"

namespace platform {

namespace {

std::map<std::string, void*>& loadedLibraries() {
  static std::map<std::string, void*> handles;
  return handles;
}

// Where the loader found no file it could read, a file it could not open is the
// likely cause: looked for in the loader's own list of the program's folders. Asked
// only after the loader's own reason is copied, as it asks the loader again.
std::string unreadableHint(const std::string& file) {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
  info->dls_size = size.dls_size;
  info->dls_cnt = size.dls_cnt;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return {};
  for (unsigned int i = 0; i < info->dls_cnt; ++i) {
    const std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + file;
    if (access(path.c_str(), F_OK) == 0 && faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
      return "; " + path + " is there but may not be read: " + std::strerror(errno);
  }
  return {};
}

// The library whose load is waited for, named by the line of the watchdog.
const char* volatile loadingLibrary = nullptr;

void loaderHung(int /*signal*/) {
  posix::WriteErrorLine(
      {"Tesselin: loading the library ", loadingLibrary, " did not finish within 10 seconds"});
  _exit(1);
}

// dlopen, with an alarm armed while it runs: what the loader takes longer than 10
// seconds for (loaderHung's line says the number), it hangs on.
void* openWithPatience(const char* library, const std::string& file, std::string& why) {
  struct sigaction hung {};
  struct sigaction before {};
  hung.sa_handler = &loaderHung;
  sigemptyset(&hung.sa_mask);
  loadingLibrary = library;
  sigaction(SIGALRM, &hung, &before);
  const unsigned int pending = alarm(10);
  void* handle = nullptr;
  {
    const LibraryCall loading(library, posix::kLoadingLibrary);
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* text = dlerror();
      why = text != nullptr ? text : file + ": the loader gave no reason";
    }
  }
  alarm(0);
  sigaction(SIGALRM, &before, nullptr);
  if (pending != 0) alarm(pending);
  return handle;
}

void* loadLibrary(const char* library) {
  auto& handles = loadedLibraries();
  if (auto it = handles.find(library); it != handles.end()) return it->second;
  // A name without a slash: dlopen looks along the program's own search path (this
  // code is linked into it), then in the system's cache and default folders; never
  // in the current folder.
  const std::string file = "lib" + std::string(library) + ".so.1";
  std::string why;
  void* handle = openWithPatience(library, file, why);
  if (handle == nullptr) {
    if (why.find("No such file") != std::string::npos) why += unreadableHint(file);
    RaiseError(ErrorNumber::kLibraryNotLoaded,
               "Cannot load library " + std::string(library) + " (" + why + ")");
  }
  handles.emplace(library, handle);
  return handle;
}

}  // namespace

void* BindLibraryFunction(const char* library, const char* function) {
  void* handle = loadLibrary(library);
  void* address = nullptr;
  {
    const LibraryCall binding(library, posix::kLoadingLibrary);
    address = dlsym(handle, function);
  }
  if (address == nullptr)
    RaiseError(ErrorNumber::kEntryPointNotFound,
               "Cannot find function " + std::string(function) + " in library " + std::string(library));
  return address;
}

}  // namespace platform
