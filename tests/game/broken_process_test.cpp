// The program as a process with a broken engine or no display: each ends with one
// line on stderr that says what is wrong, and exit status 1, never a crash or an
// abort, and never a game that goes on wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The folder of the programs and the engine library of this build.
fs::path binaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status = -1;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
};

void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "status " << o.status << ", stdout \"" << o.out << "\", stderr \"" << o.err << "\"";
}

// Variables that pick a display or an engine; the tests set them themselves.
constexpr const char* kChosenHere[] = {"DISPLAY",          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                       "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "LD_LIBRARY_PATH",
                                       "FAKE_THINK_ANSWER"};

class BrokenProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tesselin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The loader names a library by the program's real folder.
    scratch_ = fs::canonical(pattern);
    fs::create_directory(scratch_ / "runtime");
    fs::permissions(scratch_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // A folder of the scratch space, made if need be.
  fs::path folder(const char* name) const {
    fs::create_directories(scratch_ / name);
    return scratch_ / name;
  }

  // Runs `program` with this process's environment less the variables above, plus
  // `settings` ("NAME=value"); stdout and stderr are collected apart.
  Outcome run(const fs::path& program, const std::vector<std::string>& args,
              const std::vector<std::string>& settings) const {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      bool chosen = false;
      for (const char* name : kChosenHere)
        chosen = chosen ||
                 (std::strncmp(*entry, name, std::strlen(name)) == 0 && (*entry)[std::strlen(name)] == '=');
      if (!chosen) environment.emplace_back(*entry);
    }
    // Qt warns on stderr without a private runtime folder.
    environment.push_back("XDG_RUNTIME_DIR=" + (scratch_ / "runtime").string());
    environment.insert(environment.end(), settings.begin(), settings.end());

    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers(argv).data(),
                                    pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.out = contents(out);
    outcome.err = contents(err);
    return outcome;
  }

  // A copy of a program of this build in `into`, where its search path starts.
  fs::path programIn(const char* name, const fs::path& into) const {
    fs::copy_file(binaryFolder() / name, into / name);
    return into / name;
  }

  fs::path scratch_;

 private:
  static std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
  }
};

const fs::path kEngine = "libGravcol.so.1";

// ---- an engine whose Think answers a cell that can't take the computer's stone ----

struct AnswerCase {
  const char* name;
  const char* answer;  // what Think answers, after the person's stone at (3, 7)
  bool legal;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.answer; }

class BadAnswerTest : public BrokenProcessTest, public ::testing::WithParamInterface<AnswerCase> {};

// Played, a refused answer would leave the turn with the computer's side and give
// the person the computer's stones for the rest of the game.
TEST_P(BadAnswerTest, EndsWithTheErrorInsteadOfSwappingTheSides) {
  const AnswerCase& c = GetParam();
  const fs::path bin = folder("bin");
  fs::copy_file(binaryFolder() / "fake-think" / kEngine, bin / kEngine);

  const Outcome outcome = run(programIn("tesselin_press_probe", bin), {},
                              {"QT_QPA_PLATFORM=offscreen", std::string("FAKE_THINK_ANSWER=") + c.answer});

  if (c.legal) {
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.out, "circles 1, crosses 1, 100 to move\n");
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, "Tesselin: run-time error 5: Invalid procedure call or argument (Think answered " +
                               std::string(c.answer) + ", not a cell that can take a stone)\n");
    EXPECT_EQ(outcome.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest,
                         ::testing::Values(AnswerCase{"OnTopOfThePersonsStone", "51", true},
                                           AnswerCase{"FarOffTheBoard", "9999", false},
                                           AnswerCase{"Negative", "-5", false},
                                           AnswerCase{"OneBelowTheBottomRow", "64", false},
                                           AnswerCase{"SmallestInteger", "-2147483648", false},
                                           AnswerCase{"FloatingCell", "0", false},
                                           AnswerCase{"ThePersonsCell", "59", false},
                                           AnswerCase{"NoCandidateWithRoomLeft", "-1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
