// SPDX-License-Identifier: MIT
// Libraries loaded with the system's own loader. dlopen decides which file it takes
// and says why it takes none; the program adds nothing to its rules. What the
// loader can't report is a file that brings it down: one cut inside a segment it
// maps faults on the first missing page, a damaged dynamic section crashes it, a
// FIFO under the name blocks it. So every declared library is first loaded by a
// child forked at start-up, while the program has no thread yet: the child copies
// the file that its loader took into a sealed memory file and loads that copy
// too. The program later loads the very copy that survived, which nobody can cut
// short or rewrite any more; a child that died, hung or failed becomes the
// library error at the first call, as a missing library does. In the browser
// (emscripten) there is no second process: the engine is a side module that the
// page has put into the in-memory file system, loaded plainly at its first call.
#include "platform/library.h"

#include <dlfcn.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "os.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The file name that the loader looks for, from the name the program declared.
#ifdef __EMSCRIPTEN__
std::string fileName(const std::string& library) { return library + ".wasm"; }
#else
// What the loader gets longer than this for, it hangs on.
constexpr std::chrono::seconds kLoaderPatience{10};

std::string fileName(const std::string& library) { return "lib" + library + ".so.1"; }
#endif

// A child's trial of one library, from start-up to the first call.
struct Trial {
  pid_t child = -1;
  int report = -1;  // the child's report: "ok" or why the loader failed
  int copy = -1;    // the sealed copy of the file that its loader took
};

// Every library the program has declared or loaded: its trial, from start-up to the
// first call, and then its handle.
struct Library {
  Trial trial;
  void* handle = nullptr;
};
std::map<std::string, Library>& libraries() {
  static std::map<std::string, Library> all;
  return all;
}

[[noreturn]] void notLoaded(const std::string& library, const std::string& why) {
  RaiseError(ErrorNumber::kLibraryNotLoaded, "Cannot load library " + library + " (" + why + ")");
}

#ifndef __EMSCRIPTEN__
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The child: load by name as the program would, copy the file the loader took,
// seal the copy and load it as well. It reports with a line and its exit status;
// a loader that faults kills it.
[[noreturn]] void tryOut(const std::string& file, int report, int copy) {
  const auto fail = [report](const std::string& why) {
    writeAll(report, why.data(), why.size());
    _exit(1);
  };
  // A fault in the loader ends the child by its signal, whatever handler (the
  // program's report of a crashing library, a sanitizer's) the program put there.
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS})
    std::signal(signal, SIG_DFL);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    fail(why != nullptr ? why : file + ": the loader gave no reason");
  }
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) fail(file + ": the loader names no file");
  const std::string taken = map->l_name;
  // Read, not mapped: a file cut short now ends the copy early rather than faulting.
  const int in = open(taken.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail(taken + ": " + std::strerror(errno));
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(taken + ": " + std::strerror(errno));
    if (got == 0) break;
    if (!writeAll(copy, buffer.data(), static_cast<std::size_t>(got))) fail(taken + ": the copy failed");
  }
  if (fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    fail(taken + ": the copy could not be sealed");
  // The file may have changed since the loader read it: the copy is tried too.
  if (dlopen(procPath(copy).c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr) {
    const char* why = dlerror();
    fail(taken + " changed while it was loaded" + (why != nullptr ? std::string(" (") + why + ")" : ""));
  }
  writeAll(report, "ok", 2);
  _exit(0);
}

void beginTrial(const std::string& library, Trial& trial) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  const int copy = memfd_create(fileName(library).c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  const pid_t child = copy >= 0 ? fork() : -1;
  if (child == 0) {
    close(pipeEnds[0]);
    tryOut(fileName(library), pipeEnds[1], copy);
  }
  close(pipeEnds[1]);
  if (child < 0) {
    // No trial: the library is loaded directly at its first call.
    close(pipeEnds[0]);
    if (copy >= 0) close(copy);
    return;
  }
  trial = {child, pipeEnds[0], copy};
}

// The child's report once it has ended, reading until it closes its end of the
// pipe or the patience runs out; empty when it said nothing.
std::string readReport(int fd, bool& hung) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kLoaderPatience;
  hung = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      return text;
    }
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    char buffer[512];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Where the loader found no file it could read, a file it could not open is the
// likely cause: looked for in the loader's own list of the program's folders.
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
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), R_OK) != 0)
      return "; " + path + " is there but may not be read: " + std::strerror(errno);
  }
  return {};
}

// The handle of the library whose trial ended well; otherwise the library error.
void* finishTrial(const std::string& library, Trial& trial) {
  const std::string file = fileName(library);
  bool hung = false;
  const std::string report = readReport(trial.report, hung);
  close(trial.report);
  if (hung) kill(trial.child, SIGKILL);
  int status = 0;
  while (waitpid(trial.child, &status, 0) < 0 && errno == EINTR) {
  }
  if (hung)
    notLoaded(library, file + ": the loader did not finish within " +
                           std::to_string(kLoaderPatience.count()) + " seconds");
  if (WIFSIGNALED(status))
    notLoaded(library,
              file + ": the loader crashed on the file (" + posix::signalName(WTERMSIG(status)) + ")");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report != "ok") {
    const std::string why = report.empty() ? file + ": the loader failed" : report;
    notLoaded(library, why + (why.find("No such file") != std::string::npos ? unreadableHint(file) : ""));
  }
  void* handle = dlopen(procPath(trial.copy).c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* why = handle == nullptr ? dlerror() : nullptr;
  close(trial.copy);
  if (handle == nullptr) notLoaded(library, why != nullptr ? why : file);
  return handle;
}

#else
std::string unreadableHint(const std::string&) { return {}; }
void* finishTrial(const std::string&, Trial&) { return nullptr; }
#endif

void* loadLibrary(const char* library) {
  Library& entry = libraries()[library];
  if (entry.handle != nullptr) return entry.handle;
  if (entry.trial.child > 0) {
    entry.handle = finishTrial(library, entry.trial);
    entry.trial = {};
  } else {
    // Not tried at start-up: loaded at once. A name without a slash: dlopen looks
    // along the program's own search path (this code is linked into it), then in
    // the system's cache and default folders; never in the current folder.
    const std::string file = fileName(library);
    entry.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (entry.handle == nullptr) {
      const char* why = dlerror();
      notLoaded(library, (why != nullptr ? std::string(why) : file) + unreadableHint(file));
    }
  }
  return entry.handle;
}

}  // namespace

void DeclareLibrary(const char* library) { libraries().try_emplace(library); }

void posix::TryDeclaredLibraries() {
#ifndef __EMSCRIPTEN__
  // Before any thread: the child may use the loader and the heap freely.
  for (auto& [library, entry] : libraries())
    if (entry.trial.child < 0 && entry.handle == nullptr) beginTrial(library, entry.trial);
#endif
}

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
