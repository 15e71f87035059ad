// SPDX-License-Identifier: MIT
// The process on a POSIX system: its start, its end, and the one line said when a
// library brings it down.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "os.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace platform {

const char posix::kLoadingLibrary[] = "(loading)";

namespace {

// The library call that runs now on this thread, read by the handler of a fatal
// signal on the same thread: a fault on a thread that runs no library call (one
// that a library started itself, say) is not the program's to explain.
thread_local const char* volatile runningFunction = nullptr;
thread_local const char* volatile runningLibrary = nullptr;
// Whether this thread has a stack for the handler, its own or one given here.
thread_local bool hasAlternateStack = false;

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
std::array<struct sigaction, kFatalSignals.size()> previousActions{};

// A stack that overflowed in a library still leaves room for the report: every
// thread that calls into one gets a stack for the handler, unless it has one.
void giveAlternateStack() {
  hasAlternateStack = true;
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  constexpr std::size_t kSize = std::size_t{64} * 1024;
  // Kept for the life of the thread, and of the process after it: a few of them at most.
  void* memory = std::malloc(kSize);
  if (memory == nullptr) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kSize;
  if (sigaltstack(&stack, nullptr) != 0) std::free(memory);
}

void fatalSignal(int signal, siginfo_t* info, void* /*context*/) {
  std::size_t index = 0;
  while (index < kFatalSignals.size() && kFatalSignals[index] != signal) ++index;
  // A fault, or a signal this process sent itself (abort): not one that another
  // process sent with kill, which happened to come while a library ran.
  const bool sent = info->si_code <= 0;
  const bool raisedHere = !sent || info->si_pid == getpid();
  // The first fatal signal decides: what follows it (a sanitizer's abort after its
  // report, say) is that signal taking its course.
  const char* function = runningFunction;
  runningFunction = nullptr;
  if (function != nullptr && raisedHere) {
    const bool loading = function == posix::kLoadingLibrary;
    const char* abbreviation = sigabbrev_np(signal);
    posix::WriteErrorLine({"Tesselin: the library ", runningLibrary,
                           loading ? " crashed while loading" : " crashed in ", loading ? "" : function,
                           " (SIG", abbreviation != nullptr ? abbreviation : "?", ")"});
  }
  // The signal then takes its course as if nothing had stood in its way: its
  // default (a core dump, the status of the signal) or a sanitizer's report. A fault
  // comes again where it was when the handler returns; a signal that was sent is
  // sent again, as it came, to be taken once the handler has returned.
  if (index < kFatalSignals.size()) sigaction(signal, &previousActions[index], nullptr);
  if (sent) syscall(SYS_rt_tgsigqueueinfo, getpid(), gettid(), signal, info);
}

void reportCrashesInLibraries() {
  struct sigaction action {};
  action.sa_sigaction = &fatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
}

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

void posix::WriteErrorLine(std::initializer_list<const char*> pieces) {
  char line[512];
  std::size_t used = 0;
  for (const char* piece : pieces)
    for (const char* at = piece; at != nullptr && *at != '\0' && used + 1 < sizeof line; ++at)
      line[used++] = *at;
  line[used++] = '\n';
  for (std::size_t written = 0; written < used;) {
    const ssize_t now = write(STDERR_FILENO, line + written, used - written);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) break;
    written += static_cast<std::size_t>(now);
  }
}

LibraryCall::LibraryCall(const char* library, const char* function) noexcept
    : outerLibrary_(runningLibrary), outerFunction_(runningFunction) {
  if (!hasAlternateStack) giveAlternateStack();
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

void posix::StartProcess() {
  openClosedStandardStreams();
  // A stderr or stdout that nobody reads any more (a broken pipe) loses what is
  // written to it, a warning of Qt's or the program's own last line; it does not end
  // the program before its error box, or with another status than its own.
  std::signal(SIGPIPE, SIG_IGN);
  reportCrashesInLibraries();
}

void End() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform
