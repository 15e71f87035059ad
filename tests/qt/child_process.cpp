// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a program with its standard streams on pipes and gathers stdout and stderr separately.
// The constructor spawns the child, readSome() moves whatever has arrived into the two text
// buffers, and nextLine() cuts lines out of them for waitForLine(). A descriptor of -1 means
// closed or ended, and status_ stays kRunning until wait() has reaped the child or the start has
// failed. run() goes through the whole sequence and copies the output only after wait(), when the
// reading is over.
fs::path binaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

ScratchFolder::ScratchFolder() {
  // mkdtemp overwrites the six X's in place, so this must be a writable string; afterwards it
  // holds the folder's actual name.
  std::string pattern = (fs::temp_directory_path() / "tesselin_test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  path_ = fs::canonical(pattern);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

// The result borrows the strings' buffers, so they must outlive it unchanged. The null at the end
// is how posix_spawnp finds the end of each list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const Environment& changes,
                           const fs::path& folder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // "LANG=C" is compared as "LANG". Inherited entries named in the changes are dropped here, so
    // a replaced name does not appear twice and a nullopt one stays out.
    if (!changes.contains(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) environment.push_back(name + "=" + *value);
  std::vector<std::string> arguments = command;

  // Close-on-exec, so that no other child started meanwhile holds an end of these: a
  // pipe ends only when the last writer closes it.
  int input[2] = {-1, -1}, output[2] = {-1, -1}, errors[2] = {-1, -1};
  int error = 0;
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
    error = errno;
  else if (arguments.empty())
    error = EINVAL;
  if (error == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the new descriptor, so just these three copies survive into
    // the program.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    // The program's path, where relative, is taken from the new folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    error = posix_spawnp(&pid_, arguments[0].c_str(), &actions, nullptr, pointers(arguments).data(),
                         pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
  }
  // The child's ends must go from this process too: while it held a write end itself, reading
  // would never reach the end of the stream.
  closeFd(input[0]);
  closeFd(output[1]);
  closeFd(errors[1]);
  input_ = input[1];
  out_.fd = output[0];
  err_.fd = errors[0];
  if (error != 0) {
    pid_ = -1;
    status_ = -1;
    closeInput();
    closeFd(out_.fd);
    closeFd(err_.fd);
    err_.text = "cannot start " + (arguments.empty() ? std::string("an empty command") : arguments[0]) +
                (folder.empty() ? "" : " in " + folder.string()) + ": " + std::strerror(error) + "\n";
  }
}

ChildProcess::~ChildProcess() {
  closeInput();
  // Once wait() has reaped the child, its pid may belong to another process, so no signal is sent
  // then.
  if (status_ == kRunning) {
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // waitpid gives 0 while the child still runs. The sleep keeps the loop from spinning once both
    // streams have ended and readSome() returns at once.
    for (;;) {
      const pid_t ended = waitpid(pid_, nullptr, WNOHANG);
      if (ended < 0 && errno == EINTR) continue;
      if (ended != 0) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      // Its output is read meanwhile: a child that ends cleanly may have more to say.
      if (!readSome(std::chrono::steady_clock::now() + 10ms)) std::this_thread::sleep_for(10ms);
    }
  }
  closeFd(out_.fd);
  closeFd(err_.fd);
}

std::optional<std::string> ChildProcess::waitForLine(Stream stream, const std::regex& pattern,
                                                     std::chrono::steady_clock::duration patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  Pipe& pipe = stream == Stream::kOut ? out_ : err_;
  for (;;) {
    // Buffered lines come first, before any reading. Lines that don't match are used up too, so a
    // later call does not see them again.
    while (auto line = nextLine(pipe))
      if (std::regex_search(*line, pattern)) return line;
    if (pipe.fd < 0 || !readSome(deadline)) return std::nullopt;
  }
}

int ChildProcess::wait() {
  closeInput();
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (readSome(deadline)) {
  }
  if (status_ == kRunning) {
    int status = 0;
    pid_t ended = 0;
    do ended = waitpid(pid_, &status, 0);
    while (ended < 0 && errno == EINTR);
    // An exit with 3 gives 3; death by a signal gives -1.
    status_ = ended == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return status_;
}

void ChildProcess::closeInput() { closeFd(input_); }

bool ChildProcess::readSome(std::chrono::steady_clock::time_point deadline) {
  Pipe* open[2];
  pollfd fds[2];
  nfds_t count = 0;
  for (Pipe* pipe : {&out_, &err_}) {
    if (pipe->fd < 0) continue;
    open[count] = pipe;
    fds[count++] = pollfd{pipe->fd, POLLIN, 0};
  }
  if (count == 0) return false;
  for (;;) {
    // Rounded up, so that 0.4 ms left polls for 1 ms instead of counting as expired. An
    // interrupted poll comes back here for the time still left.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = poll(fds, count, static_cast<int>(left.count()));
    if (ready > 0) break;
    if (ready == 0 || errno != EINTR) return false;
  }
  for (nfds_t i = 0; i < count; ++i) {
    // A hang-up also sets revents, without POLLIN; the read then returns 0 and the stream is
    // marked as ended.
    if (fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0)
      open[i]->text.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      closeFd(open[i]->fd);
  }
  return true;
}

std::optional<std::string> ChildProcess::nextLine(Pipe& pipe) {
  // With "ab\ncd" the first call gives "ab" and moves seen to 3; "cd" is held back until the
  // stream has ended.
  const std::size_t end = pipe.text.find('\n', pipe.seen);
  // The last line counts once the stream has ended, with or without its newline.
  if (end == std::string::npos && (pipe.fd >= 0 || pipe.seen == pipe.text.size())) return std::nullopt;
  const std::size_t stop = end == std::string::npos ? pipe.text.size() : end;
  std::string line = pipe.text.substr(pipe.seen, stop - pipe.seen);
  pipe.seen = end == std::string::npos ? stop : end + 1;
  return line;
}

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "status " << outcome.status << ", stdout \"" << outcome.out << "\", stderr \"" << outcome.err
       << "\"";
}

Outcome run(const std::vector<std::string>& command, const Environment& changes, const fs::path& folder) {
  ChildProcess child(command, changes, folder);
  Outcome outcome;
  outcome.status = child.wait();
  outcome.out = child.out();
  outcome.err = child.err();
  return outcome;
}
