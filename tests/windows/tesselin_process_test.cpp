// SPDX-License-Identifier: MIT
// Tesselin.exe as a process under Wine: started without its engine it shows the
// runtime's error report in a real message box, which this test reads and
// answers, and ends with status 1 without ever showing its window; it never loads
// an engine from the current folder; Quit and the system's close end it with 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The folder of this test, which holds the programs and Gravcol.dll.
std::wstring binaryFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return folderOf(path);
}

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"tesselin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter_++);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& path() const { return path_; }
  void copy(const std::wstring& from, const std::wstring& name) {
    files_.push_back(path_ + L"\\" + name);
    ASSERT_TRUE(CopyFileW(from.c_str(), files_.back().c_str(), FALSE)) << narrow(from);
  }
  // Cuts a file of the folder to its first `size` bytes.
  void cut(const std::wstring& name, LONG size) {
    HANDLE file = CreateFileW((path_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_NE(SetFilePointer(file, size, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
  }

 private:
  static inline int counter_ = 0;
  std::wstring path_;
  std::vector<std::wstring> files_;
};

// A started program with its stdout and stderr in one pipe.
class Process {
 public:
  Process(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    CreatePipe(&read_, &write, &inherit, 1 << 16);
    SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    std::wstring line = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION info{};
    started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              folder.c_str(), &startup, &info) != FALSE;
    CloseHandle(write);
    if (started_) {
      process_ = info.hProcess;
      id_ = info.dwProcessId;
      CloseHandle(info.hThread);
    }
  }
  ~Process() {
    if (process_ != nullptr) {
      if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
      CloseHandle(process_);
    }
    if (read_ != nullptr) CloseHandle(read_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return started_; }
  DWORD id() const { return id_; }
  // The exit status, or -1 if the process is still running after `seconds`.
  long wait(int seconds) {
    if (WaitForSingleObject(process_, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    return static_cast<long>(status);
  }
  // What it wrote, once it has ended.
  std::string output() {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
  }

 private:
  bool started_ = false;
  HANDLE process_ = nullptr;
  HANDLE read_ = nullptr;
  DWORD id_ = 0;
};

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring textOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

struct Search {
  DWORD process;
  std::wstring caption;
  std::wstring windowClass;  // empty: any
  HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM search) {
  auto& s = *reinterpret_cast<Search*>(search);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == s.process && IsWindowVisible(window) && textOf(window) == s.caption &&
      (s.windowClass.empty() || classOf(window) == s.windowClass)) {
    s.found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process, waited for up to `seconds`.
HWND waitForWindow(DWORD process, const std::wstring& caption, const std::wstring& windowClass, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    Search search{process, caption, windowClass};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

BOOL CALLBACK collectText(HWND child, LPARAM text) {
  *reinterpret_cast<std::wstring*>(text) += textOf(child) + L"\n";
  return TRUE;
}

struct MissingCase {
  const char* name;
  const wchar_t* beside;   // the engine copied next to the program: a folder under bin, or null
  const wchar_t* current;  // the engine copied into the current folder: likewise
  LONG cutTo;              // the engine beside the program cut to this many bytes, or 0
  const char* error;       // the error the box names
  const char* named;       // what the box and stderr name
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingEngineTest : public ::testing::TestWithParam<MissingCase> {};

// The first engine call raises the error before the window is ever shown.
TEST_P(MissingEngineTest, ReportsTheErrorInABoxAndEndsWithoutShowingTheWindow) {
  const MissingCase& c = GetParam();
  ScratchFolder program, current;
  program.copy(binaryFolder() + L"\\Tesselin.exe", L"Tesselin.exe");
  if (c.beside != nullptr) program.copy(binaryFolder() + L"\\" + c.beside + L"\\Gravcol.dll", L"Gravcol.dll");
  if (c.cutTo > 0) program.cut(L"Gravcol.dll", c.cutTo);
  if (c.current != nullptr)
    current.copy(binaryFolder() + L"\\" + c.current + L"\\Gravcol.dll", L"Gravcol.dll");

  Process process(program.path() + L"\\Tesselin.exe", L"", current.path());
  ASSERT_TRUE(process.started());
  HWND box = waitForWindow(process.id(), L"Tesselin", L"#32770", 30);
  ASSERT_NE(box, nullptr) << "no message box";
  std::wstring text;
  EnumChildWindows(box, &collectText, reinterpret_cast<LPARAM>(&text));
  EXPECT_NE(narrow(text).find(std::string("Run-time error ") + c.error), std::string::npos) << narrow(text);
  EXPECT_NE(narrow(text).find(c.named), std::string::npos) << narrow(text);
  EXPECT_EQ(waitForWindow(process.id(), L"Tesselin Game", L"", 0), nullptr) << "the main window is shown";
  // The box's OK button.
  PostMessageW(box, WM_COMMAND, IDOK, 0);

  EXPECT_EQ(process.wait(30), 1);
  const std::string output = process.output();
  EXPECT_NE(output.find(std::string("run-time error ") + c.error), std::string::npos) << output;
  EXPECT_NE(output.find(c.named), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Program, MissingEngineTest,
    ::testing::Values(MissingCase{"WithoutLibrary", nullptr, nullptr, 0, "48", "Gravcol"},
                      MissingCase{"WithoutFunctions", L"without-functions", nullptr, 0, "453", "setRndPer"},
                      // A damaged file is refused by the system's loader like a missing one.
                      MissingCase{"LibraryCutShort", L".", nullptr, 4096, "48", "Gravcol"},
                      MissingCase{"LibraryCutToItsHeaders", L".", nullptr, 1024, "48", "Gravcol"},
                      // The current folder is never searched: its engine is not loaded.
                      MissingCase{"LibraryOnlyInTheCurrentFolder", nullptr, L".", 0, "48", "Gravcol"}),
    [](const auto& info) { return std::string(info.param.name); });

// How a player answers the box, with real input through the system: a key, or a
// click on its button.
enum class Answer { kReturn, kEscape, kClick };

void PrintTo(Answer answer, std::ostream* out) {
  *out << (answer == Answer::kReturn ? "Return" : answer == Answer::kEscape ? "Escape" : "Click");
}

void press(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// The pointer moved to a point of the screen, and its left button pressed and
// released there as a hand does it: a moment apart, once the pointer is there.
void clickAt(POINT at) {
  for (const DWORD action : {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | action;
    SendInput(1, &input, sizeof input);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

class ErrorBoxTest : public ::testing::TestWithParam<Answer> {};

// The box of a damaged engine (a file cut to 64 bytes) is in front with the
// keyboard's focus on its button, so that Return and Escape close it as a click on
// the button does; the program then ends with status 1.
TEST_P(ErrorBoxTest, ClosesByReturnEscapeOrClick) {
  ScratchFolder program;
  program.copy(binaryFolder() + L"\\Tesselin.exe", L"Tesselin.exe");
  program.copy(binaryFolder() + L"\\Gravcol.dll", L"Gravcol.dll");
  program.cut(L"Gravcol.dll", 64);
  Process process(program.path() + L"\\Tesselin.exe", L"", program.path());
  ASSERT_TRUE(process.started());
  HWND box = waitForWindow(process.id(), L"Tesselin", L"#32770", 30);
  ASSERT_NE(box, nullptr) << "no message box";
  // The keys go where the system's focus is: the box has to take it by itself.
  for (int i = 0; i < 100 && GetForegroundWindow() != box; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(GetForegroundWindow(), box) << "the box is not in front";
  switch (GetParam()) {
    case Answer::kReturn:
      press(VK_RETURN);
      break;
    case Answer::kEscape:
      press(VK_ESCAPE);
      break;
    case Answer::kClick: {
      RECT button{};
      ASSERT_TRUE(GetWindowRect(GetDlgItem(box, IDOK), &button));
      clickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
      break;
    }
  }
  // (Its output can be read only once it has ended.)
  ASSERT_EQ(process.wait(30), 1) << "the box is still open";
  EXPECT_NE(process.output().find("run-time error 48"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorBoxTest,
                         ::testing::Values(Answer::kReturn, Answer::kEscape, Answer::kClick),
                         [](const auto& info) {
                           return info.param == Answer::kReturn   ? std::string("Return")
                                  : info.param == Answer::kEscape ? std::string("Escape")
                                                                  : std::string("Click");
                         });

struct EndCase {
  const wchar_t* then;
  const char* expected;  // a line the probe writes on its way
};

class EndTest : public ::testing::TestWithParam<EndCase> {};

// Quit ends the process at once, the system's close by unloading the last window;
// while the about window is open the main window's close does nothing.
TEST_P(EndTest, EndsTheProcessWithStatusZero) {
  Process process(binaryFolder() + L"\\tesselin_probe.exe", GetParam().then, binaryFolder());
  ASSERT_TRUE(process.started());
  EXPECT_EQ(process.wait(30), 0);
  const std::string output = process.output();
  EXPECT_NE(output.find("shown"), std::string::npos) << output;
  EXPECT_NE(output.find(GetParam().expected), std::string::npos) << output;
  EXPECT_EQ(output.find("still running"), std::string::npos) << output;
  EXPECT_EQ(output.find("gone"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Ways, EndTest,
                         ::testing::Values(EndCase{L"quit", "shown"}, EndCase{L"close", "shown"},
                                           EndCase{L"about-close", "main window still loaded"}),
                         [](const auto& info) {
                           const std::wstring then = info.param.then;
                           return then == L"quit"    ? std::string("Quit")
                                  : then == L"close" ? std::string("Close")
                                                     : std::string("CloseWhileTheAboutWindowIsOpen");
                         });

}  // namespace
