// SPDX-License-Identifier: MIT
// The process on a POSIX system: its start, its end, and the one line said when a
// library brings it down. In the browser a library's fault is the page's error,
// not a signal, so there nothing is put in place for it.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "os.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The library call that runs now: written by the one thread that calls into
// libraries, read by the handler of a fatal signal on that thread.
const char* volatile runningFunction = nullptr;
const char* volatile runningLibrary = nullptr;

#ifndef __EMSCRIPTEN__
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
std::array<struct sigaction, kFatalSignals.size()> previousActions{};

// Appends a C string to a buffer without anything that is not async-signal-safe.
void append(char* buffer, std::size_t size, std::size_t& used, const char* text) {
  while (*text != '\0' && used + 1 < size) buffer[used++] = *text++;
}

void fatalSignal(int signal) {
  std::size_t index = 0;
  while (index < kFatalSignals.size() && kFatalSignals[index] != signal) ++index;
  if (runningFunction != nullptr) {
    char line[256];
    std::size_t used = 0;
    append(line, sizeof line, used, "Tesselin: the library ");
    append(line, sizeof line, used, runningLibrary);
    append(line, sizeof line, used, " crashed in ");
    append(line, sizeof line, used, runningFunction);
    append(line, sizeof line, used, " (SIG");
    const char* abbreviation = sigabbrev_np(signal);
    append(line, sizeof line, used, abbreviation != nullptr ? abbreviation : "?");
    append(line, sizeof line, used, ")\n");
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, used);
    runningFunction = nullptr;
  }
  // The signal then takes its course as if nothing had stood in its way: its
  // default (a core dump, the status of the signal) or a sanitizer's report. A
  // fault comes again when the handler returns; a raised signal is raised anew.
  if (index < kFatalSignals.size()) sigaction(signal, &previousActions[index], nullptr);
  raise(signal);
}

void reportCrashesInLibraries() {
  // A stack that overflowed in the library still leaves room for the report.
  static std::array<char, std::size_t{64} * 1024> alternateStack;
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = &fatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
}

#endif

// A standard stream closed by whoever started the program would be taken by the
// next file opened, a display connection say, and a line meant for stderr would
// go there.
void openClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

LibraryCall::LibraryCall(const char* library, const char* function) noexcept
    : outerLibrary_(runningLibrary), outerFunction_(runningFunction) {
  runningLibrary = library;
  runningFunction = function;
}

LibraryCall::~LibraryCall() {
  // An exception out of a library's C function ends the program: the report of
  // the abort that follows still names the function.
  if (std::uncaught_exceptions() > 0) return;
  runningLibrary = outerLibrary_;
  runningFunction = outerFunction_;
}

void posix::RunningLibraryCall(const char*& library, const char*& function) {
  library = runningLibrary;
  function = runningFunction;
}

std::string posix::signalName(int signal) {
#ifdef __EMSCRIPTEN__
  return "signal " + std::to_string(signal);
#else
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation != nullptr ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
#endif
}

void posix::StartProcess() {
  openClosedStandardStreams();
#ifndef __EMSCRIPTEN__
  reportCrashesInLibraries();
#endif
  TryDeclaredLibraries();
}

void End() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform
