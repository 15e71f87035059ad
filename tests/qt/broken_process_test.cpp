// SPDX-License-Identifier: MIT
// The program as a process with a broken engine or no display: each ends with one
// line on stderr that says what is wrong, and exit status 1, or, where the engine or
// the loader crashed, with a line that says so and the signal; never a silent end
// and never a game that goes on wrong.
#include <elf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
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
  Outcome run(const fs::path& program, const std::vector<std::string>& args, const Environment& settings,
              const fs::path& in = {}) const {
    Environment changes;
    for (const char* name : kChosenHere) changes[name] = std::nullopt;
    // Qt warns on stderr without a private runtime folder.
    changes["XDG_RUNTIME_DIR"] = (scratch_.path() / "runtime").string();
    for (const auto& [name, value] : settings) changes[name] = value;
    std::vector<std::string> command{program.string()};
    command.insert(command.end(), args.begin(), args.end());
    return ::run(command, changes, in);
  }

  // `program` started by a shell, after what `before` says, and then the status it
  // ended with on stdout ("status 135" for a SIGBUS); the program's stderr is fd 3
  // meanwhile, and the shell's own words go nowhere. No core file in the scratch
  // folder, which $SCRATCH names.
  Outcome runInShell(const fs::path& program, const std::string& before, Environment settings) const {
    settings["SCRATCH"] = scratch_.path().string();
    return run(
        "sh",
        {"-c",
         "ulimit -c 0; exec 3>&2 2>/dev/null; (" + before + " \"$0\" quit 2>&3 3>&-); echo \"status $?\"",
         program.string()},
        settings);
  }

  // A copy of a program of this build in `into`, where its search path starts.
  fs::path programIn(const char* name, const fs::path& into) const {
    fs::copy_file(binaryFolder() / name, into / name);
    return into / name;
  }

  // The loader names a library by the program's real folder, as this path is.
  ScratchFolder scratch_;
};

// ---- what the loader makes of the engine file ----

const fs::path kEngine = "libGravcol.so.1";

std::string realEngine() { return contents(binaryFolder() / kEngine); }

// The first `size` bytes of the real engine, under its name in `folder`.
void writeTruncatedEngine(const fs::path& folder, std::size_t size) {
  std::ofstream(folder / kEngine, std::ios::binary) << realEngine().substr(0, size);
}

// The real engine with the bytes of its dynamic segment zeroed: whole in length,
// damaged inside.
std::string withZeroedDynamicSection() {
  std::string bytes = realEngine();
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_DYNAMIC)
      std::fill_n(bytes.begin() + static_cast<long>(segment.p_offset), segment.p_filesz, '\0');
  }
  return bytes;
}

// What the program says of an engine that can't be loaded: one line, whatever the
// loader's reason, then the end with status 1 before the window shows.
const std::regex kNotLoaded(R"(^Tesselin: run-time error 48: Cannot load library Gravcol \([^\n]+\)\n$)");

void expectNotLoaded(const Outcome& outcome, const std::string& reason = "") {
  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_TRUE(std::regex_match(outcome.err, kNotLoaded)) << outcome.err;
  EXPECT_NE(outcome.err.find(reason), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

void expectShown(const Outcome& outcome) {
  EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err, "shown\n");
}

enum class File { kNone, kWhole, kTruncated, kOtherClass };

void writeEngine(const fs::path& folder, File file) {
  switch (file) {
    case File::kNone:
      break;
    case File::kWhole:
      std::ofstream(folder / kEngine, std::ios::binary) << realEngine();
      break;
    case File::kTruncated:
      writeTruncatedEngine(folder, 100);
      break;
    case File::kOtherClass: {
      // An object of the other ELF class: the loader passes over it and searches on.
      std::string bytes = realEngine();
      bytes[EI_CLASS] = ELFCLASS32;
      std::ofstream(folder / kEngine, std::ios::binary) << bytes;
      break;
    }
  }
}

// `text` with every "BIN" replaced by `bin`.
std::string inFolder(std::string text, const fs::path& bin) {
  for (std::size_t at = text.find("BIN"); at != std::string::npos; at = text.find("BIN", at))
    text.replace(at, 3, bin.string());
  return text;
}

// Shell commands that make the program's stderr (fd 3 of runInShell) a pipe that
// nobody reads any more.
constexpr const char* kStderrABrokenPipe =
    "mkfifo \"$SCRATCH/pipe\" && exec 4<>\"$SCRATCH/pipe\" 3>\"$SCRATCH/pipe\" 4<&-;";

// The line of the library error for `reason`, the loader's words.
#define NOT_LOADED(reason) "Tesselin: run-time error 48: Cannot load library Gravcol (" reason ")\n"

// What a file under the engine's name beside the program comes to: a game, the
// library error in the loader's own words, a crash of the loader named as one, or a
// load that never ends, ended.
struct LoadCase {
  const char* name;
  void (*make)(const fs::path& bin);
  const char* err;                // all of stderr; BIN stands for the program's folder
  int status;                     // as the shell tells it: 128 + the signal for a crash
  const char* before;             // what the shell says before the program's name: commands, a wrapper
  const char* setting = nullptr;  // NAME=VALUE for the program
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class EngineLoadTest : public BrokenProcessTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(EngineLoadTest, EndsAsTheLoaderDecides) {
  const LoadCase& c = GetParam();
  const fs::path bin = folder("bin");
  c.make(bin);
  Environment settings{{"QT_QPA_PLATFORM", "offscreen"}};
  if (c.setting != nullptr) {
    const std::string setting = c.setting;
    settings[setting.substr(0, setting.find('='))] = setting.substr(setting.find('=') + 1);
  }
  // The probe rather than the program: where the engine loads, it shows the window
  // and quits instead of waiting for a player.
  const Outcome outcome = runInShell(programIn("tesselin_probe", bin), c.before, settings);
  const std::string err = inFolder(c.err, bin);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer reports a crash its own way after the line, and ends with status 1.
  if (c.status > 128) {
    EXPECT_TRUE(outcome.err.starts_with(err)) << ::testing::PrintToString(outcome);
    return;
  }
#endif
  EXPECT_EQ(outcome.err, err);
  EXPECT_EQ(outcome.out, "status " + std::to_string(c.status) + "\n");
}

template <std::size_t kSize>
void truncated(const fs::path& bin) {
  writeTruncatedEngine(bin, kSize);
}

void copyOf(const char* variant, const fs::path& bin) {
  fs::copy_file(binaryFolder() / variant / kEngine, bin / kEngine);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EngineLoadTest,
    ::testing::Values(
        LoadCase{"First0Bytes", truncated<0>, NOT_LOADED("BIN/libGravcol.so.1: file too short"), 1, ""},
        LoadCase{"First32Bytes", truncated<32>, NOT_LOADED("BIN/libGravcol.so.1: file too short"), 1, ""},
        LoadCase{"First100Bytes", truncated<100>, NOT_LOADED("BIN/libGravcol.so.1: cannot read file data"), 1,
                 ""},
        // Cut inside what the loader maps: it faults on the first missing page.
        LoadCase{"First1000Bytes", truncated<1000>,
                 "Tesselin: the library Gravcol crashed while loading (SIGBUS)\n", 128 + SIGBUS, ""},
        LoadCase{"First4096Bytes", truncated<4096>,
                 "Tesselin: the library Gravcol crashed while loading (SIGBUS)\n", 128 + SIGBUS, ""},
        LoadCase{"First15000Bytes", truncated<15000>,
                 "Tesselin: the library Gravcol crashed while loading (SIGBUS)\n", 128 + SIGBUS, ""},
        // The section table at the end is never loaded: a file that lacks only its
        // last byte plays.
        LoadCase{"AllButTheLastByte",
                 [](const fs::path& bin) { writeTruncatedEngine(bin, realEngine().size() - 1); }, "shown\n",
                 0, ""},
        LoadCase{"Text",
                 [](const fs::path& bin) {
                   std::ofstream(bin / kEngine) << std::string(200, '#') << " not a library\n";
                 },
                 NOT_LOADED("BIN/libGravcol.so.1: invalid ELF header"), 1, ""},
        LoadCase{"Directory", [](const fs::path& bin) { fs::create_directory(bin / kEngine); },
                 NOT_LOADED("BIN/libGravcol.so.1: cannot read file data: Is a directory"), 1, ""},
        LoadCase{"ZeroedDynamicSection",
                 [](const fs::path& bin) {
                   std::ofstream(bin / kEngine, std::ios::binary) << withZeroedDynamicSection();
                 },
                 "Tesselin: the library Gravcol crashed while loading (SIGSEGV)\n", 128 + SIGSEGV, ""},
        // Passed over, the search goes on and finds nothing else.
        LoadCase{"OfTheOtherClass", [](const fs::path& bin) { writeEngine(bin, File::kOtherClass); },
                 NOT_LOADED("libGravcol.so.1: wrong ELF class: ELFCLASS32"), 1, ""},
        LoadCase{"UndefinedSymbol", [](const fs::path& bin) { copyOf("unbound", bin); },
                 NOT_LOADED("BIN/libGravcol.so.1: undefined symbol: tesselin_nowhere"), 1, ""},
        // The loader would wait for a writer for ever.
        LoadCase{"Fifo", [](const fs::path& bin) { ASSERT_EQ(mkfifo((bin / kEngine).c_str(), 0600), 0); },
                 "Tesselin: loading the library Gravcol did not finish within 10 seconds\n", 1, ""},
        // Loaded once: what its constructor does happens once.
        LoadCase{"ConstructorThatSpeaks", [](const fs::path& bin) { copyOf("fake-think", bin); },
                 "engine loaded\nshown\n", 0, "", "FAKE_SAY_LOADED=1"},
        LoadCase{"NoneWithChildProcessesIgnored", [](const fs::path&) {},
                 NOT_LOADED("libGravcol.so.1: cannot open shared object file: No such file or directory"), 1,
                 "env --ignore-signal=CHLD"},
        // The line is lost, the box is not: the end comes after it, with status 1.
        LoadCase{"NoneWithStderrABrokenPipe", [](const fs::path&) {}, "", 1, kStderrABrokenPipe}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's search path is its own folder, then lib beside it (where an installed
// program finds its engine); LD_LIBRARY_PATH comes after both. The loader tries a
// glibc-hwcaps subfolder of each folder before the folder itself.
struct SearchCase {
  const char* name;
  File hwcaps;         // in bin/glibc-hwcaps/x86-64-v2, which every x86-64 machine here has
  File beside;         // in the program's folder, bin
  File inLib;          // in bin/../lib
  File inLibraryPath;  // in the one folder of LD_LIBRARY_PATH
  bool plays;
  // That folder named through /usr/lib ("/usr/lib/../../tmp/..."), as a folder under
  // it would be; the loader takes it in the variable's order all the same.
  bool pathThroughUsrLib = false;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class EngineSearchTest : public BrokenProcessTest, public ::testing::WithParamInterface<SearchCase> {};

// Whatever file the loader takes decides: a damaged file that the search never
// reaches does no harm, and one that it reaches first is reported.
TEST_P(EngineSearchTest, TheFileTheLoaderTakesDecides) {
  const SearchCase& c = GetParam();
  const fs::path bin = folder("bin"), libraryPath = folder("library-path");
  writeEngine(folder("bin/glibc-hwcaps/x86-64-v2"), c.hwcaps);
  writeEngine(bin, c.beside);
  writeEngine(folder("lib"), c.inLib);
  writeEngine(libraryPath, c.inLibraryPath);

  const std::string path = (c.pathThroughUsrLib ? "/usr/lib/../.." : "") + libraryPath.string();
  const Outcome outcome = run(programIn("tesselin_probe", bin), {"quit"},
                              {{"QT_QPA_PLATFORM", "offscreen"}, {"LD_LIBRARY_PATH", path}});
  if (c.plays) {
    expectShown(outcome);
  } else {
    expectNotLoaded(outcome);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, EngineSearchTest,
    ::testing::Values(
        SearchCase{"DamagedBesideTheProgram", File::kNone, File::kTruncated, File::kWhole, File::kWhole,
                   false},
        SearchCase{"DamagedInLibBesideBin", File::kNone, File::kNone, File::kTruncated, File::kWhole, false},
        SearchCase{"DamagedInLibraryPath", File::kNone, File::kNone, File::kNone, File::kTruncated, false},
        SearchCase{"DamagedInAHardwareSubfolder", File::kTruncated, File::kWhole, File::kNone, File::kNone,
                   false},
        SearchCase{"DamagedBehindAWholeOne", File::kNone, File::kWhole, File::kTruncated, File::kTruncated,
                   true},
        SearchCase{"WholeInAHardwareSubfolder", File::kWhole, File::kTruncated, File::kNone, File::kNone,
                   true},
        SearchCase{"DamagedBehindOneOfTheOtherClass", File::kNone, File::kOtherClass, File::kNone,
                   File::kTruncated, false},
        SearchCase{"DamagedInALibraryPathUnderUsrLib", File::kNone, File::kNone, File::kNone,
                   File::kTruncated, false, true},
        SearchCase{"WholeInALibraryPathUnderUsrLib", File::kNone, File::kNone, File::kNone, File::kWhole,
                   true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Conditions made in a mount namespace of the child's own (unshare(1) as an
// unprivileged user): the system's files are never touched.
bool haveMountNamespaces() {
  static const bool have = run({"unshare", "-rm", "true"}).status == 0;
  return have;
}

// The loader's cache replaced, for the child alone, by `cache`. The program's own
// libraries come from LD_LIBRARY_PATH, so that the loader needs the cache for
// nothing but the engine, which is in no folder of the search.
Outcome runWithCache(const fs::path& program, const fs::path& cache, const fs::path& runtime) {
  const std::string script = "mount --bind \"$1\" /etc/ld.so.cache && exec \"$2\" quit";
  return run({"unshare", "-rm", "sh", "-c", script, "sh", cache.string(), program.string()},
             {{"QT_QPA_PLATFORM", "offscreen"},
              {"XDG_RUNTIME_DIR", runtime.string()},
              {"LD_LIBRARY_PATH", TESSELIN_SYSTEM_LIBDIR}});
}

TEST_F(BrokenProcessTest, ACacheWithoutAnEndIsReportedAsNoEngine) {
  if (!haveMountNamespaces()) GTEST_SKIP() << "no user and mount namespaces here";
  const fs::path program = programIn("tesselin_probe", folder("bin"));
  expectNotLoaded(runWithCache(program, "/dev/zero", scratch_.path() / "runtime"), "No such file");
}

// The first of `names` that exists, or an empty path.
fs::path firstExisting(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (fs::exists(name)) return name;
  return {};
}

// A cache that lists the engine twice, for this machine's 64-bit programs and for
// 32-bit x86 ones (made here with binutils and ldconfig, the 32-bit library empty
// but for its name and its need of libc.so.6): the loader takes the entry of its own
// architecture, and its file decides, whole, cut short or missing.
TEST_F(BrokenProcessTest, TheCacheEntryOfTheProgramsOwnArchitectureDecides) {
  const fs::path ldconfig = firstExisting({"/sbin/ldconfig", "/usr/sbin/ldconfig"});
  if (!haveMountNamespaces() || ldconfig.empty()) GTEST_SKIP() << "no namespaces or no ldconfig here";
  const fs::path program = programIn("tesselin_probe", folder("bin"));
  const fs::path lib32 = folder("lib32"), lib64 = folder("lib64"), libc32 = folder("libc32");
  std::ofstream(scratch_.path() / "empty.s") << ".text\n";
  const fs::path object = scratch_.path() / "empty.o";
  ASSERT_EQ(::run({"as", "--32", "-o", object.string(), (scratch_.path() / "empty.s").string()}).status, 0);
  ASSERT_EQ(::run({"ld", "-m", "elf_i386", "-shared", "-soname", "libc.so.6", "-o",
                   (libc32 / "libc.so.6").string(), object.string()})
                .status,
            0);
  ASSERT_EQ(::run({"ld", "-m", "elf_i386", "-shared", "-soname", kEngine.string(), "-o",
                   (lib32 / kEngine).string(), object.string(), (libc32 / "libc.so.6").string()})
                .status,
            0);
  writeEngine(lib64, File::kWhole);
  std::ofstream(scratch_.path() / "ld.so.conf") << lib32.string() << "\n" << lib64.string() << "\n";
  const fs::path cache = scratch_.path() / "ld.so.cache";
  const Outcome made =
      ::run({ldconfig.string(), "-X", "-C", cache.string(), "-f", (scratch_.path() / "ld.so.conf").string()});
  ASSERT_EQ(made.status, 0) << made.output();
  const Outcome listed = ::run({ldconfig.string(), "-p", "-C", cache.string()});
  ASSERT_NE(listed.out.find("(libc6) => " + (lib32 / kEngine).string()), std::string::npos) << listed.out;

  const fs::path runtime = scratch_.path() / "runtime";
  expectShown(runWithCache(program, cache, runtime));
  writeEngine(lib64, File::kTruncated);
  expectNotLoaded(runWithCache(program, cache, runtime));
  fs::remove(lib64 / kEngine);
  expectNotLoaded(runWithCache(program, cache, runtime), "No such file");
}

// The loader says "No such file or directory" for a file it may not read; the line
// names the file and the real cause.
TEST_F(BrokenProcessTest, AnUnreadableEngineIsNamedWithItsCause) {
  const fs::path bin = folder("bin");
  const fs::path program = programIn("tesselin_probe", bin);
  writeEngine(bin, File::kWhole);
  fs::permissions(bin / kEngine, fs::perms::none);
  fs::path runner = program;
  std::vector<std::string> args{"quit"};
  if (geteuid() == 0) {
    // Root reads any file: the program runs as nobody, in a user namespace of its own.
    if (!haveMountNamespaces()) GTEST_SKIP() << "no user namespaces here";
    for (fs::path up = bin; up.string().starts_with(scratch_.path().string()); up = up.parent_path())
      fs::permissions(up, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    runner = "unshare";
    args = {"-U", program.string(), "quit"};
  }
  const Outcome outcome = run(runner, args, {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_NE(outcome.err.find("Tesselin: run-time error 48: Cannot load library Gravcol ("),
            std::string::npos);
  EXPECT_NE(outcome.err.find((bin / kEngine).string() + " is there but may not be read: Permission denied"),
            std::string::npos)
      << outcome.err;
}

// ---- an engine whose Think answers a cell that can't take the computer's stone ----

struct AnswerCase {
  const char* name;
  const char* answer;  // what Think answers, after the person's stone at (3, 7)
  const char* after;   // the board then, or null: the answer ends in the error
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

  if (c.after != nullptr) {
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.out, std::string(c.after) + "\n");
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, "Tesselin: run-time error 5: Invalid procedure call or argument (Think answered " +
                               std::string(c.answer) + ", not a cell that can take a stone)\n");
    EXPECT_EQ(outcome.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BadAnswerTest,
    ::testing::Values(AnswerCase{"OnTopOfThePersonsStone", "51", "circles 1, crosses 1, 100 to move"},
                      AnswerCase{"FarOffTheBoard", "9999", nullptr}, AnswerCase{"Negative", "-5", nullptr},
                      AnswerCase{"OneBelowTheBottomRow", "64", nullptr},
                      AnswerCase{"SmallestInteger", "-2147483648", nullptr},
                      AnswerCase{"FloatingCell", "0", nullptr}, AnswerCase{"ThePersonsCell", "59", nullptr},
                      // The answer for a full board: nothing is played, though this one isn't.
                      AnswerCase{"NoCandidate", "-1", "circles 1, crosses 0, 200 to move"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- an engine that brings the process down ----

struct CrashCase {
  const char* name;
  const char* how;       // FAKE_CRASH
  const char* function;  // FAKE_CRASH_IN
  const char* line;      // what the program says first ("crashed in Think (SIGSEGV)"), or null
  int signal;
  const char* before = "";
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class EngineCrashTest : public BrokenProcessTest, public ::testing::WithParamInterface<CrashCase> {};

// The engine is a library that others may replace: when a fault is raised inside a
// call into it, the program first says where in one line, then the signal takes its
// course, its status the signal's (a sanitizer, where one runs, reports it its own
// way). A signal that comes from elsewhere is not the library's doing.
TEST_P(EngineCrashTest, SaysWhereTheLibraryCrashedThenEndsByTheSignal) {
  const CrashCase& c = GetParam();
  const fs::path bin = folder("bin");
  fs::copy_file(binaryFolder() / "fake-think" / kEngine, bin / kEngine);
  const Outcome outcome =
      runInShell(programIn("tesselin_press_probe", bin), c.before,
                 {{"QT_QPA_PLATFORM", "offscreen"}, {"FAKE_CRASH", c.how}, {"FAKE_CRASH_IN", c.function}});
  const std::string line =
      c.line != nullptr ? "Tesselin: the library Gravcol " + std::string(c.line) + "\n" : "";
#if defined(__SANITIZE_ADDRESS__)
  if (line.empty()) {
    EXPECT_EQ(outcome.err.find("Tesselin:"), std::string::npos) << outcome.err;
  } else {
    EXPECT_NE(outcome.err.find(line), std::string::npos) << ::testing::PrintToString(outcome);
  }
  // The fault came again where it was: the sanitizer sees its real address (where
  // its report can be read).
  if (std::string_view(c.how) == "segv" && c.line != nullptr) {
    EXPECT_NE(outcome.err.find("SEGV on unknown address 0x000000000000"), std::string::npos) << outcome.err;
  }
#else
  // The line alone; then what the shell says of the signal.
  EXPECT_EQ(outcome.err, line);
  EXPECT_EQ(outcome.out, "status " + std::to_string(128 + c.signal) + "\n");
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EngineCrashTest,
    ::testing::Values(
        CrashCase{"NullInThink", "segv", "Think", "crashed in Think (SIGSEGV)", SIGSEGV},
        CrashCase{"AbortInThink", "abort", "Think", "crashed in Think (SIGABRT)", SIGABRT},
        CrashCase{"StackOverflowInThink", "stack", "Think", "crashed in Think (SIGSEGV)", SIGSEGV},
        CrashCase{"NullInSetRndPerBeforeTheWindow", "segv", "setRndPer", "crashed in setRndPer (SIGSEGV)",
                  SIGSEGV},
        CrashCase{"NullInInitBord", "segv", "initBord", "crashed in initBord (SIGSEGV)", SIGSEGV},
        CrashCase{"NullInItsConstructor", "segv", "load", "crashed while loading (SIGSEGV)", SIGSEGV},
        CrashCase{"SegvSentByAnotherProcessDuringThink", "sent", "Think", nullptr, SIGSEGV},
        // A thread of the engine's own runs no call of the program's.
        CrashCase{"NullOnAThreadThatTheEngineStarted", "thread", "Think", nullptr, SIGSEGV},
        CrashCase{"NullInThinkWithStderrABrokenPipe", "segv", "Think", nullptr, SIGSEGV, kStderrABrokenPipe}),
    [](const auto& info) { return std::string(info.param.name); });

// The core of an engine that crashed shows a debugger the engine's frames, by its
// own file, with file and line where the engine has debug information (this build's
// stand-in has).
TEST_F(BrokenProcessTest, ACoreShowsADebuggerTheEnginesFrames) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer writes no core";
#else
  const std::string pattern = contents("/proc/sys/kernel/core_pattern");
  if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos)
    GTEST_SKIP() << "cores are not written to the current folder here: core_pattern " << pattern;
  if (run("gdb", {"--version"}, {}).status != 0) GTEST_SKIP() << "no gdb here";
  const fs::path bin = folder("bin");
  fs::copy_file(binaryFolder() / "fake-think" / kEngine, bin / kEngine);
  const fs::path program = programIn("tesselin_press_probe", bin);
  const Outcome crashed = run("sh", {"-c", "ulimit -c unlimited || exit 99; exec \"$0\"", program.string()},
                              {{"QT_QPA_PLATFORM", "offscreen"}, {"FAKE_CRASH", "segv"}}, bin);
  if (crashed.status == 99) GTEST_SKIP() << "no cores allowed here (ulimit -c)";
  fs::path core;
  for (const auto& entry : fs::directory_iterator(bin))
    if (entry.path() != program && entry.path() != bin / kEngine) core = entry.path();
  ASSERT_FALSE(core.empty()) << "no core in " << bin << ": " << ::testing::PrintToString(crashed);
  const Outcome gdb = run(
      "gdb",
      {"-batch", "-nx", "-ex", "info sharedlibrary Gravcol", "-ex", "bt", program.string(), core.string()},
      {});
  EXPECT_NE(gdb.out.find((bin / kEngine).string()), std::string::npos) << gdb.output();
  EXPECT_TRUE(
      std::regex_search(gdb.out, std::regex(R"(in Think \([^\n]*\) at [^\n]*stand_in_engine\.c:[0-9]+)")))
      << gdb.output();
#endif
}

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

  const Outcome outcome = run(binaryFolder() / "tesselin", {}, settings);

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
  const Outcome outcome = run(binaryFolder() / "tesselin", {}, {{"QT_QPA_PLATFORM", "tesselin-nowhere"}});
  EXPECT_EQ(outcome.status, 1) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err,
            "Tesselin: the window system could not be started "
            "(Could not find the Qt platform plugin \"tesselin-nowhere\" in \"\")\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
