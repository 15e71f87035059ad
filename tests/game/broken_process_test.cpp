// SPDX-License-Identifier: MIT
// The program as a process with a broken engine or no display: each ends with one
// line on stderr that says what is wrong, and exit status 1, never a crash or an
// abort, and never a game that goes on wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Variables that pick a display or an engine; the tests set them themselves.
constexpr const char* kChosenHere[] = {"DISPLAY",          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                       "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "LD_LIBRARY_PATH",
                                       "FAKE_THINK_ANSWER"};

class BrokenProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scratch_.path() / "runtime");
    fs::permissions(scratch_.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  }

  // A folder of the scratch space, made if need be.
  fs::path folder(const char* name) const {
    fs::create_directories(scratch_.path() / name);
    return scratch_.path() / name;
  }

  // Runs `program` with this process's environment less the variables above, plus
  // `settings`.
  Outcome run(const fs::path& program, const std::vector<std::string>& args,
              const Environment& settings) const {
    Environment changes;
    for (const char* name : kChosenHere) changes[name] = std::nullopt;
    // Qt warns on stderr without a private runtime folder.
    changes["XDG_RUNTIME_DIR"] = (scratch_.path() / "runtime").string();
    for (const auto& [name, value] : settings) changes[name] = value;
    std::vector<std::string> command{program.string()};
    command.insert(command.end(), args.begin(), args.end());
    return ::run(command, changes);
  }

  // A copy of a program of this build in `into`, where its search path starts.
  fs::path programIn(const char* name, const fs::path& into) const {
    fs::copy_file(binaryFolder() / name, into / name);
    return into / name;
  }

  // The loader names a library by the program's real folder, as this path is.
  ScratchFolder scratch_;
};

// ---- a damaged engine file ----

const fs::path kEngine = "libGravcol.so.1";

std::string realEngine() { return contents(binaryFolder() / kEngine); }

// The first `size` bytes of the real engine, under its name in `folder`.
void writeTruncatedEngine(const fs::path& folder, std::size_t size) {
  std::ofstream(folder / kEngine, std::ios::binary) << realEngine().substr(0, size);
}

std::string tooShort(const fs::path& library) {
  return "Tesselin: run-time error 48: Cannot load library Gravcol (" + library.string() +
         ": file too short)\n";
}

// Bytes kept of the real file; negative: that many bytes fewer than the whole.
class TruncatedEngineTest : public BrokenProcessTest, public ::testing::WithParamInterface<long> {};

// The loader maps the segments of a file that ends early and faults on the first
// missing page; the program says instead what an empty file gets.
TEST_P(TruncatedEngineTest, EndsWithTheLibraryErrorBeforeTheWindowShows) {
  const std::string whole = realEngine();
  ASSERT_GT(whole.size(), 15000u);
  const std::size_t size = GetParam() < 0 ? whole.size() + GetParam() : static_cast<std::size_t>(GetParam());
  const fs::path bin = folder("bin");
  writeTruncatedEngine(bin, size);

  // The probe rather than the program: where the engine loads after all, it shows the
  // window and quits instead of waiting for a player.
  const Outcome outcome = run(programIn("tesselin_probe", bin), {"quit"}, {{"QT_QPA_PLATFORM", "offscreen"}});

  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err, tooShort(bin / kEngine));
  EXPECT_EQ(outcome.out, "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TruncatedEngineTest, ::testing::Values(0, 32, 100, 1000, 4096, 15000, -1),
                         [](const auto& info) {
                           return info.param < 0 ? std::string("AllButTheLastByte")
                                                 : "First" + std::to_string(info.param) + "Bytes";
                         });

enum class File { kNone, kWhole, kTruncated, kOtherClass };

// The program's search path is its own folder, then lib beside it (where an installed
// program finds its engine); LD_LIBRARY_PATH comes after both.
struct SearchCase {
  const char* name;
  File beside;          // in the program's folder, bin
  File inLib;           // in bin/../lib
  File inLibraryPath;   // in the one folder of LD_LIBRARY_PATH
  const char* damaged;  // the folder named in the error, or null: the program runs
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

void writeEngine(const fs::path& folder, File file) {
  switch (file) {
    case File::kNone:
      break;
    case File::kWhole:
      std::ofstream(folder / kEngine, std::ios::binary) << realEngine();
      break;
    case File::kTruncated:
      writeTruncatedEngine(folder, 4096);
      break;
    case File::kOtherClass: {
      // An object of the other ELF class: the loader passes over it and searches on.
      std::string bytes = realEngine();
      bytes[4] = 1;  // EI_CLASS: ELFCLASS32
      std::ofstream(folder / kEngine, std::ios::binary) << bytes;
      break;
    }
  }
}

class EngineSearchTest : public BrokenProcessTest, public ::testing::WithParamInterface<SearchCase> {};

// The file looked at is the one that dlopen would map, along the same search: a
// damaged file that the search never reaches does no harm.
TEST_P(EngineSearchTest, OnlyTheFileTheLoaderTakesIsJudged) {
  const SearchCase& c = GetParam();
  const fs::path bin = folder("bin"), libraryPath = folder("library-path");
  writeEngine(bin, c.beside);
  writeEngine(folder("lib"), c.inLib);
  writeEngine(libraryPath, c.inLibraryPath);

  const Outcome outcome = run(programIn("tesselin_probe", bin), {"quit"},
                              {{"QT_QPA_PLATFORM", "offscreen"}, {"LD_LIBRARY_PATH", libraryPath.string()}});

  if (c.damaged == nullptr) {
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, "shown\n");
  } else {
    EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, tooShort(scratch_.path() / c.damaged / kEngine));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, EngineSearchTest,
    ::testing::Values(
        SearchCase{"DamagedBesideTheProgram", File::kTruncated, File::kWhole, File::kWhole, "bin"},
        SearchCase{"DamagedInLibBesideBin", File::kNone, File::kTruncated, File::kWhole, "bin/../lib"},
        SearchCase{"DamagedInLibraryPath", File::kNone, File::kNone, File::kTruncated, "library-path"},
        SearchCase{"DamagedBehindAWholeOne", File::kWhole, File::kTruncated, File::kTruncated, nullptr},
        SearchCase{"DamagedBehindOneOfTheOtherClass", File::kOtherClass, File::kNone, File::kTruncated,
                   "library-path"}),
    [](const auto& info) { return std::string(info.param.name); });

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
                              {{"QT_QPA_PLATFORM", "offscreen"}, {"FAKE_THINK_ANSWER", c.answer}});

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

// ---- no display ----

// An X display number that no server answers here.
std::string silentDisplay() {
  for (int n = 99;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

struct DisplayCase {
  const char* name;
  const char* platform;  // QT_QPA_PLATFORM, or null: Qt's own choice
  bool xDisplay;         // DISPLAY names a display that nobody answers
  bool waylandDisplay;   // WAYLAND_DISPLAY names a socket that isn't there
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public BrokenProcessTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(NoDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  const DisplayCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> displays;
  if (c.xDisplay) displays.emplace_back("DISPLAY", silentDisplay());
  if (c.waylandDisplay) displays.emplace_back("WAYLAND_DISPLAY", "tesselin-nobody");
  Environment settings(displays.begin(), displays.end());
  if (c.platform != nullptr) settings["QT_QPA_PLATFORM"] = c.platform;
  std::string named = displays.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "";
  for (const auto& [name, value] : displays) {
    if (!named.empty()) named += ", ";
    named += name + "=" + value;
  }

  const Outcome outcome = run(binaryFolder() / "Tesselin", {}, settings);

  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err, "Tesselin: no display could be opened (" + named + ")\n");
  EXPECT_EQ(outcome.out, "");
}

INSTANTIATE_TEST_SUITE_P(Environments, NoDisplayTest,
                         ::testing::Values(DisplayCase{"NothingSet", nullptr, false, false},
                                           DisplayCase{"X11WithoutDisplay", "xcb", false, false},
                                           DisplayCase{"DisplayThatNobodyAnswers", nullptr, true, false},
                                           DisplayCase{"X11DisplayThatNobodyAnswers", "xcb", true, false},
                                           DisplayCase{"WaylandSocketThatIsNotThere", "wayland", false, true},
                                           DisplayCase{"NeitherDisplayAnswers", nullptr, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A platform that fails for another reason than its display, as one whose plugin is
// missing from a damaged install, is not passed off as a missing display: the line
// gives what Qt said of the platform.
TEST_F(BrokenProcessTest, APlatformThatCannotStartIsNamedAsQtNamesIt) {
  const Outcome outcome = run(binaryFolder() / "Tesselin", {}, {{"QT_QPA_PLATFORM", "tesselin-nowhere"}});
  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err,
            "Tesselin: the window system could not be started "
            "(Could not find the Qt platform plugin \"tesselin-nowhere\" in \"\")\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
