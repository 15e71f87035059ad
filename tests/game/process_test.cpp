// The program as a process: started without its engine, and ended by Quit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder of the programs and the engine library of this build.
fs::path binaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct Outcome {
  int status = -1;  // exit status, or -1 if the process did not exit normally
  std::string output;
};

// Runs the command in `folder` with stderr and stdout collected.
Outcome run(const fs::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen " + command + " 2>&1";
  Outcome outcome;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) outcome.output += buffer.data();
  const int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tesselin-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct MissingCase {
  const char* program;
  const char* library;  // copied next to the program: "" none, else a folder under bin/
  const char* named;    // what the error report must name
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.program << " with library '" << c.library << "'";
}

class MissingEngineTest : public ::testing::TestWithParam<MissingCase> {};

// The first engine call raises the error before the window is ever shown. The
// program runs from the build's own folder, which holds the real library: the
// current folder is not searched.
TEST_P(MissingEngineTest, ReportsTheErrorAndEndsWithoutShowingTheWindow) {
  const MissingCase& c = GetParam();
  ScratchFolder scratch;
  fs::copy_file(binaryFolder() / c.program, scratch.path() / c.program);
  if (*c.library != '\0')
    fs::copy_file(binaryFolder() / c.library / "libGravcol.so.1", scratch.path() / "libGravcol.so.1");

  const Outcome outcome = run(binaryFolder(), (scratch.path() / c.program).string());

  EXPECT_GT(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("run-time error"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find(c.named), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.output.find("shown"), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, MissingEngineTest,
                         ::testing::Values(MissingCase{"Tesselin", "", "Gravcol"},
                                           MissingCase{"tesselin_probe", "", "Gravcol"},
                                           MissingCase{"Tesselin", "without-functions", "setRndPer"},
                                           MissingCase{"tesselin_probe", "without-functions", "setRndPer"}),
                         [](const auto& info) {
                           return std::string(info.param.program[0] == 'T' ? "Program" : "Probe") +
                                  (*info.param.library != '\0' ? "WithoutFunctions" : "WithoutLibrary");
                         });

TEST(ProcessTest, QuitEndsTheProcessAtOnceWithStatusZero) {
  const Outcome outcome = run(binaryFolder(), "./tesselin_probe quit");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("shown"), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.output.find("still running"), std::string::npos) << outcome.output;
}

TEST(ProcessTest, ClosingTheMainWindowEndsTheProgramWithStatusZero) {
  const Outcome outcome = run(binaryFolder(), "./tesselin_probe close");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("shown"), std::string::npos) << outcome.output;
}

// Installed into any prefix, the program finds the engine in the library folder
// beside its own.
TEST(ProcessTest, InstalledProgramFindsTheEngine) {
  ScratchFolder prefix;
  const fs::path build = binaryFolder().parent_path();
  const Outcome install = run(build, "cmake --install . --prefix '" + prefix.path().string() + "'");
  ASSERT_EQ(install.status, 0) << install.output;
  ASSERT_TRUE(fs::exists(prefix.path() / LIBDIR / "libGravcol.so.1"));
  const fs::path bin = prefix.path() / "bin";
  ASSERT_TRUE(fs::exists(bin / "Tesselin"));
  const Outcome elf = run(bin, "readelf -d Tesselin");
  EXPECT_NE(elf.output.find("[$ORIGIN:$ORIGIN/../" LIBDIR "]"), std::string::npos) << elf.output;
  // The probe carries the program's search path: copied beside it, it finds the
  // installed engine.
  fs::copy_file(binaryFolder() / "tesselin_probe", bin / "tesselin_probe");
  const Outcome probe = run(prefix.path(), "bin/tesselin_probe quit");
  EXPECT_EQ(probe.status, 0) << probe.output;
}

}  // namespace
