// SPDX-License-Identifier: MIT
// What the tests that run the program as a process share: the build's own folder, a
// scratch folder of their own, and a child process whose stdout and stderr are
// collected apart, line by line as they come.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

// Generous: a loaded machine may be slow, and nothing here waits for a fixed time.
constexpr std::chrono::seconds kPatience{60};

// The folder of the programs and the engine library of this build: the test's own.
std::filesystem::path binaryFolder();

// A new folder under the temporary folder, removed with everything in it at the end.
// The temporary folder is shared with other test runs on the machine, so the name
// starts "tesselin_test." and mkdtemp makes the rest unique. The path is the real one,
// links resolved, as the loader names the libraries it finds there.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Changes to the environment a child gets, on top of this process's own: a value, or
// nullopt to remove the name.
using Environment = std::map<std::string, std::optional<std::string>>;

enum class Stream { kOut, kErr };

// A program started with `command` (a name without a slash is looked up in this
// process's PATH), with the environment changed by `changes`, in `folder` (or this
// process's current one). Its standard input is a pipe that stays open until
// closeInput() or wait(). A child still running at destruction gets SIGTERM, time to
// end, and then SIGKILL.
//
// A program that cannot be started ends at once with status -1 and the reason on its
// stderr.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& command, const Environment& changes = {},
                        const std::filesystem::path& folder = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line of `stream`, from now on or already read, that matches `pattern`;
  // nullopt if the stream ends or none comes within the time. Both streams are read
  // meanwhile, so a child never blocks on the other one.
  std::optional<std::string> waitForLine(Stream stream, const std::regex& pattern,
                                         std::chrono::steady_clock::duration patience = kPatience);
  // Closes the input, reads to the end of the output and returns the exit status (-1 if
  // it was not a normal exit).
  int wait();
  void closeInput();

  const std::string& out() const { return out_.text; }
  const std::string& err() const { return err_.text; }
  // All output: stdout, then stderr.
  std::string output() const { return out_.text + err_.text; }

 private:
  struct Pipe {
    int fd = -1;
    std::string text;      // everything read so far
    std::size_t seen = 0;  // where the lines not yet given to waitForLine start
  };
  static constexpr int kRunning = -2;

  // Reads what either stream has; false once both have ended or at `deadline`.
  bool readSome(std::chrono::steady_clock::time_point deadline);
  std::optional<std::string> nextLine(Pipe& pipe);

  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = kRunning;
  Pipe out_, err_;
};

// What a child said and how it ended.
struct Outcome {
  int status = -1;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
  // All output: stdout, then stderr.
  std::string output() const { return out + err; }
};

void PrintTo(const Outcome& outcome, std::ostream* out);

// Runs the command to its end with its standard input closed.
Outcome run(const std::vector<std::string>& command, const Environment& changes = {},
            const std::filesystem::path& folder = {});
