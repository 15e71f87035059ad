// SPDX-License-Identifier: MIT
// The program as a process: started without its engine, and ended by Quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const Environment kOffscreen = {{"QT_QPA_PLATFORM", "offscreen"}};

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

  const Outcome outcome = run({(scratch.path() / c.program).string()}, kOffscreen, binaryFolder());

  const std::string output = outcome.output();
  EXPECT_GT(outcome.status, 0) << output;
  EXPECT_NE(output.find("run-time error"), std::string::npos) << output;
  EXPECT_NE(output.find(c.named), std::string::npos) << output;
  EXPECT_EQ(output.find("shown"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Programs, MissingEngineTest,
                         ::testing::Values(MissingCase{"tesselin", "", "Gravcol"},
                                           MissingCase{"tesselin_probe", "", "Gravcol"},
                                           MissingCase{"tesselin", "without-functions", "setRndPer"},
                                           MissingCase{"tesselin_probe", "without-functions", "setRndPer"}),
                         [](const auto& info) {
                           return std::string(std::string_view(info.param.program) == "tesselin" ? "Program"
                                                                                                 : "Probe") +
                                  (*info.param.library != '\0' ? "WithoutFunctions" : "WithoutLibrary");
                         });

TEST(ProcessTest, QuitEndsTheProcessAtOnceWithStatusZero) {
  const Outcome outcome = run({"./tesselin_probe", "quit"}, kOffscreen, binaryFolder());
  const std::string output = outcome.output();
  EXPECT_EQ(outcome.status, 0) << output;
  EXPECT_NE(output.find("shown"), std::string::npos) << output;
  EXPECT_EQ(output.find("still running"), std::string::npos) << output;
}

TEST(ProcessTest, ClosingTheMainWindowEndsTheProgramWithStatusZero) {
  const Outcome outcome = run({"./tesselin_probe", "close"}, kOffscreen, binaryFolder());
  const std::string output = outcome.output();
  EXPECT_EQ(outcome.status, 0) << output;
  EXPECT_NE(output.find("shown"), std::string::npos) << output;
}

// Installed into any prefix, the program finds the engine in the library folder
// beside its own.
TEST(ProcessTest, InstalledProgramFindsTheEngine) {
  ScratchFolder prefix;
  const fs::path build = binaryFolder().parent_path();
  const Outcome install = run({"cmake", "--install", ".", "--prefix", prefix.path().string()}, {}, build);
  ASSERT_EQ(install.status, 0) << install.output();
  ASSERT_TRUE(fs::exists(prefix.path() / LIBDIR / "libGravcol.so.1"));
  const fs::path bin = prefix.path() / "bin";
  // One command name: the program, its manual page and the desktop entry's command.
  ASSERT_TRUE(fs::exists(bin / "tesselin"));
  EXPECT_TRUE(fs::exists(prefix.path() / "share/man/man6/tesselin.6.gz"));
  std::ifstream entry(prefix.path() / "share/applications/io.github.tesselin.Tesselin.desktop");
  const std::string entryText{std::istreambuf_iterator<char>(entry), std::istreambuf_iterator<char>()};
  EXPECT_NE(entryText.find("\nExec=tesselin\n"), std::string::npos) << entryText;
  const Outcome elf = run({"readelf", "-d", "tesselin"}, {}, bin);
  EXPECT_NE(elf.output().find("[$ORIGIN:$ORIGIN/../" LIBDIR "]"), std::string::npos) << elf.output();
  // The probe carries the program's search path: copied beside it, it finds the
  // installed engine.
  fs::copy_file(binaryFolder() / "tesselin_probe", bin / "tesselin_probe");
  const Outcome probe = run({"bin/tesselin_probe", "quit"}, kOffscreen, prefix.path());
  EXPECT_EQ(probe.status, 0) << probe.output();
}

}  // namespace
