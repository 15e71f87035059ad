// SPDX-License-Identifier: MIT
// The program as real desktops run it, seen from outside the process: on a private X
// server under the desktops' platform themes, started with Qt's own command-line
// options, and on a Wayland compositor, where the compositor's own screenshot shows
// where the windows stand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the probe's "report" line says, name by name; "menu" collects every caption.
struct Report {
  std::map<std::string, std::string> values;
  std::vector<std::pair<std::string, QRect>> menus;
  std::vector<std::string> items;  // CAPTION@WHOLE@CHECKED, as the probe says
};

QRect parseRect(const std::string& text) {
  int x = 0, y = 0, w = 0, h = 0;
  std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h);
  return QRect(x, y, w, h);
}

Report parseReport(const std::string& line) {
  Report report;
  static const std::regex field(R"re((\w+)=("[^"]*"|\S+))re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1], value = (*it)[2];
    if (name == "item") {
      report.items.push_back(value);
    } else if (name == "menu") {
      const auto at = value.rfind('@');
      report.menus.emplace_back(value.substr(0, at), parseRect(value.substr(at + 1)));
    } else {
      report.values[name] = value;
    }
  }
  return report;
}

const std::regex kReportLine("^window ");

// A private X server; its display is free of whatever else runs on the machine.
class XServer {
 public:
  XServer() : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"}) {
    if (auto line = server_.waitForLine(Stream::kOut, std::regex("^[0-9]+$"))) display_ = ":" + *line;
  }
  const std::string& display() const { return display_; }
  std::string log() const { return server_.output(); }

 private:
  ChildProcess server_;
  std::string display_;
};

// ---- the menu bar under the desktops' themes ----

struct ThemeCase {
  const char* name;
  const char* theme;     // QT_QPA_PLATFORMTHEME, or "" for Qt's own choice
  const char* desktop;   // XDG_CURRENT_DESKTOP
  const char* file;      // a settings file of the desktop, under XDG_CONFIG_HOME
  const char* contents;  // with the menu font it sets
  int menuPoints;        // what the theme then gives Qt
  const char* plugin;    // the theme plugin that must load, or "" for one built into Qt
};

void PrintTo(const ThemeCase& c, std::ostream* out) { *out << c.name; }

class ThemeTest : public ::testing::TestWithParam<ThemeCase> {};

// The program under the theme on an X server, as a desktop session starts it; what
// loads is what Qt's plugin debugging says.
TEST_P(ThemeTest, MenuCaptionsOnOneLineAndNoneFolded) {
  const ThemeCase& c = GetParam();
  XServer x;
  ASSERT_FALSE(x.display().empty()) << x.log();
  ScratchFolder config;
  if (*c.file != '\0') {
    fs::create_directories((config.path() / c.file).parent_path());
    std::ofstream file(config.path() / c.file);
    file << c.contents;
    file.close();
    ASSERT_TRUE(file.good()) << config.path() / c.file;
  }
  Environment environment = {{"DISPLAY", x.display()},
                             {"QT_QPA_PLATFORM", "xcb"},
                             {"QT_DEBUG_PLUGINS", "1"},
                             {"XDG_CONFIG_HOME", config.path().string()},
                             {"XDG_CURRENT_DESKTOP", c.desktop},
                             {"KDE_SESSION_VERSION", std::nullopt},
                             {"KDE_FULL_SESSION", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"QT_QPA_PLATFORMTHEME", std::nullopt},
                             {"QT_STYLE_OVERRIDE", std::nullopt},
                             {"QT_FONT_DPI", std::nullopt},
                             {"QT_SCALE_FACTOR", std::nullopt}};
  if (*c.theme != '\0') environment["QT_QPA_PLATFORMTHEME"] = c.theme;
  if (std::strcmp(c.desktop, "KDE") == 0) environment["KDE_SESSION_VERSION"] = "5";
  ChildProcess probe({(binaryFolder() / "tesselin_probe").string(), "report"}, environment);
  const auto line = probe.waitForLine(Stream::kErr, kReportLine);
  ASSERT_TRUE(line) << probe.output();
  EXPECT_EQ(probe.wait(), 0) << probe.output();
  if (*c.plugin != '\0') {
    EXPECT_TRUE(std::regex_search(probe.output(), std::regex(std::string(c.plugin) + "\" loaded library")))
        << probe.output();
  }

  const Report report = parseReport(*line);
  EXPECT_EQ(report.values.at("platform"), "xcb");
  EXPECT_EQ(report.values.at("menuFont"), std::to_string(c.menuPoints) + "pt");
  EXPECT_EQ(report.values.at("width"), "195");
  const QRect bar = parseRect(report.values.at("bar"));
  EXPECT_EQ(parseRect(report.values.at("client")), QRect(0, bar.bottom() + 1, 195, 312));
  EXPECT_EQ(report.values.at("extension"), "none");
  const std::vector<std::string> captions = {"ファイル", "ゲーム設定", "ヘルプ"};
  ASSERT_EQ(report.menus.size(), captions.size()) << *line;
  int right = 0;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const auto& [caption, place] = report.menus[i];
    EXPECT_EQ(caption, captions[i]);
    EXPECT_TRUE(!place.isEmpty() && QRect(QPoint(0, 0), bar.size()).contains(place))
        << caption << " " << *line;
    EXPECT_EQ(place.top(), report.menus[0].second.top()) << caption;
    EXPECT_GE(place.left(), right) << caption;
    right = place.right();
  }
  // Every item of every menu, opened, shows its whole caption and its check mark:
  // the two check marks of the new program's settings among them.
  const std::vector<std::string> items = {
      "新規ゲーム@1@0", "ゲーム終了(&X)@1@0", "ゲームモード@1@0", "1Pモード@1@1", "2Pモード@1@0",
      "難易度@1@0",     "弱い@1@1",           "普通@1@0",         "強い@1@0",     "ﾊﾞｰｼﾞｮﾝ情報@1@0"};
  EXPECT_EQ(report.items, items) << *line;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ThemeTest,
    ::testing::Values(
        ThemeCase{"Gtk3At10pt", "gtk3", "GNOME", "gtk-3.0/settings.ini",
                  "[Settings]\ngtk-font-name=Noto Sans CJK JP 10\n", 10, "libqgtk3.so"},
        ThemeCase{"Gtk3At11pt", "gtk3", "GNOME", "gtk-3.0/settings.ini",
                  "[Settings]\ngtk-font-name=Noto Sans CJK JP 11\n", 11, "libqgtk3.so"},
        ThemeCase{"Gtk3At14pt", "gtk3", "GNOME", "gtk-3.0/settings.ini",
                  "[Settings]\ngtk-font-name=Noto Sans CJK JP 14\n", 14, "libqgtk3.so"},
        ThemeCase{"Gtk3At18pt", "gtk3", "GNOME", "gtk-3.0/settings.ini",
                  "[Settings]\ngtk-font-name=Noto Sans CJK JP 18\n", 18, "libqgtk3.so"},
        ThemeCase{"KdeAt11pt", "", "KDE", "kdeglobals",
                  "[General]\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\nmenuFont=Noto Sans,11,-1,5,50,0,0,0,0,0\n",
                  11, ""},
        ThemeCase{"QtsOwn", "", "", "", "", 9, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- hostile starts on a real display ----

struct StreamCase {
  const char* name;
  const char* closing;  // the shell's redirections that close standard streams
  bool stderrOpen;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class ClosedStreamTest : public ::testing::TestWithParam<StreamCase> {};

// Started with a standard stream closed, the program must not let the display's
// connection take its number: the error line would go into the X socket and the
// program wait for ever with no window. With no engine the error box comes up; its
// window then is killed, as a window manager may, which ends the program.
TEST_P(ClosedStreamTest, AMissingEngineStillBringsUpTheErrorBox) {
  const StreamCase& c = GetParam();
  XServer x;
  ASSERT_FALSE(x.display().empty()) << x.log();
  ScratchFolder scratch;
  fs::copy_file(binaryFolder() / "tesselin_probe", scratch.path() / "tesselin_probe");
  const std::string script = std::string("exec \"$0\" quit ") + c.closing;
  const Environment display{
      {"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", std::nullopt}};
  ChildProcess program({"sh", "-c", script, (scratch.path() / "tesselin_probe").string()}, display);
  const Outcome box =
      run({"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tesselin$"}, display);
  ASSERT_EQ(box.status, 0) << "no error box: " << program.output();
  run({"xdotool", "windowkill", box.out.substr(0, box.out.find('\n'))}, display);
  EXPECT_EQ(program.wait(), 1) << program.output();
  if (c.stderrOpen) {
    EXPECT_NE(program.err().find("Tesselin: run-time error 48: Cannot load library Gravcol"),
              std::string::npos)
        << program.err();
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStreamTest,
                         ::testing::Values(StreamCase{"Input", "<&-", true},
                                           StreamCase{"Output", ">&-", true},
                                           StreamCase{"Error", "2>&-", false},
                                           StreamCase{"AllThree", "<&- >&- 2>&-", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The display server gone while the program runs: one line of the program's own, as
// its other fatal ends, and status 1.
TEST(LostDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  auto x = std::make_unique<XServer>();
  ASSERT_FALSE(x->display().empty()) << x->log();
  ChildProcess probe(
      {(binaryFolder() / "tesselin_probe").string(), "about"},
      {{"DISPLAY", x->display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", std::nullopt}});
  ASSERT_TRUE(probe.waitForLine(Stream::kErr, std::regex("^about "))) << probe.output();
  x.reset();
  EXPECT_EQ(probe.wait(), 1) << probe.output();
  EXPECT_TRUE(probe.err().ends_with("\nTesselin: the display connection was lost\n")) << probe.err();
}

// The program closed through the system on a real X server ends as any clean exit
// does: the sanitizer build checks for leaks there, Qt's D-Bus thread and all.
TEST(RealDisplayTest, ClosingTheMainWindowEndsCleanly) {
  XServer x;
  ASSERT_FALSE(x.display().empty()) << x.log();
  ScratchFolder runtime;
  const Outcome outcome = run(
      {(binaryFolder() / "tesselin_probe").string(), "close"},
      {{"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime.path().string()}});
  EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.err, "shown\n");
}

// With no window manager to hand the keyboard on, the about window's closing must
// give the focus back to the game itself: Escape closes it, and the next keys play.
TEST(RealDisplayTest, TheKeysReachTheGameAgainOnceTheAboutWindowCloses) {
  XServer x;
  ASSERT_FALSE(x.display().empty()) << x.log();
  ScratchFolder runtime;
  const Environment display{
      {"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime.path().string()}};
  ChildProcess program({(binaryFolder() / "tesselin").string()}, display);
  const auto xdotool = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"timeout", "30", "xdotool"});
    return run(arguments, display);
  };
  const Outcome main = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tesselin Game$"});
  ASSERT_EQ(main.status, 0) << program.output();
  const std::string window = main.out.substr(0, main.out.find('\n'));
  xdotool({"windowfocus", "--sync", window});
  // F10, then Left onto ヘルプ, then Return on its only item: the about window.
  for (const char* key : {"F10", "Left", "Return"}) xdotool({"key", key});
  ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", "^バージョン情報$"}).status, 0)
      << program.output();
  xdotool({"key", "Escape"});
  std::string focus;
  for (int tries = 0; tries < 100 && focus != window; ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Outcome now = xdotool({"getwindowfocus"});
    focus = now.out.substr(0, now.out.find('\n'));
  }
  EXPECT_EQ(focus, window) << "the keyboard's focus stayed elsewhere after the about window closed";
}

// ---- the command line ----

// Qt's own options would mirror the menu bar, replace the caption and place the
// window: the program reads no command line, so none of them reaches Qt.
TEST(CommandLineTest, QtsOptionsChangeNothing) {
  ChildProcess probe({(binaryFolder() / "tesselin_probe").string(), "report", "-reverse", "-qwindowtitle",
                      "Other", "-qwindowgeometry", "+300+100", "-style", "Windows"},
                     {{"QT_QPA_PLATFORM", "offscreen"}});
  ChildProcess plain({(binaryFolder() / "tesselin_probe").string(), "report"},
                     {{"QT_QPA_PLATFORM", "offscreen"}});
  const auto line = probe.waitForLine(Stream::kErr, kReportLine);
  const auto expected = plain.waitForLine(Stream::kErr, kReportLine);
  ASSERT_TRUE(line) << probe.output();
  ASSERT_TRUE(expected) << plain.output();
  const Report report = parseReport(*line);
  EXPECT_EQ(report.values.at("title"), "\"Tesselin Game\"");
  EXPECT_EQ(report.values.at("direction"), "ltr");
  EXPECT_EQ(report.values.at("x") + "," + report.values.at("y"), "0,0");
  EXPECT_EQ(report.menus.at(0).first, "ファイル");
  EXPECT_LT(report.menus.at(0).second.x(), report.menus.at(2).second.x());
  EXPECT_EQ(*line, *expected);
}

// ---- Wayland ----

// A headless Weston with its own runtime folder and socket; it takes screenshots.
class Compositor {
 public:
  Compositor()
      : socket_("tesselin-" + std::to_string(getpid())),
        weston_({"weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--no-config",
                 "--socket=" + socket_, "--width=640", "--height=480", "--idle-time=0"},
                {{"XDG_RUNTIME_DIR", runtime_.path().string()}, {"WAYLAND_DISPLAY", std::nullopt}}) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The socket is there once the compositor takes clients.
    while (!fs::exists(runtime_.path() / socket_) && std::chrono::steady_clock::now() < deadline) {
      if (weston_.waitForLine(Stream::kErr, std::regex("\\S"), 20ms)) continue;
    }
    ready_ = fs::exists(runtime_.path() / socket_);
  }
  bool ready() const { return ready_; }
  std::string log() const { return weston_.output(); }
  Environment clientEnvironment() const {
    return {{"XDG_RUNTIME_DIR", runtime_.path().string()},
            {"WAYLAND_DISPLAY", socket_},
            {"QT_QPA_PLATFORM", "wayland"},
            {"DISPLAY", std::nullopt}};
  }
  // What the output shows now.
  QImage screenshot() const {
    ScratchFolder folder;
    ChildProcess shooter({"weston-screenshooter"}, clientEnvironment(), folder.path());
    if (shooter.wait() != 0) return {};
    for (const auto& entry : fs::directory_iterator(folder.path()))
      return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
    return {};
  }

 private:
  ScratchFolder runtime_;
  std::string socket_;
  ChildProcess weston_;
  bool ready_ = false;
};

// Where `part` of `picture` appears in `image`, pixel for pixel.
std::optional<QPoint> find(const QImage& image, const QImage& picture, QRect part) {
  const QImage needle = picture.copy(part).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y + needle.height() <= image.height(); ++y) {
    for (int x = 0; x + needle.width() <= image.width(); ++x) {
      bool same = true;
      for (int dy = 0; same && dy < needle.height(); ++dy)
        same = std::memcmp(image.constScanLine(y + dy) + 4 * x, needle.constScanLine(dy),
                           4 * needle.width()) == 0;
      if (same) return QPoint(x, y) - part.topLeft();
    }
  }
  return std::nullopt;
}

QImage art(const char* name) { return QImage(QString::fromUtf8(TESSELIN_ART_DIR) + "/" + name); }

// On Wayland a program can't place a top-level window; the about window still stands
// 13 pixels right of and 72 below the main window's outer corner, as the compositor
// shows it, and the window has no frame of Qt's with minimise and maximise buttons.
TEST(WaylandTest, AboutWindowStandsOverTheMainWindow) {
  Compositor compositor;
  ASSERT_TRUE(compositor.ready()) << compositor.log();
  ChildProcess probe({(binaryFolder() / "tesselin_probe").string(), "about"}, compositor.clientEnvironment());
  const auto line = probe.waitForLine(Stream::kErr, std::regex("^about "));
  ASSERT_TRUE(line) << probe.output();
  const Report report = parseReport(*line);
  EXPECT_EQ(report.values.at("platform"), "wayland");
  // No decoration of Qt's around the window: it draws its own title bar.
  EXPECT_EQ(report.values.at("frame"), "0,0");
  int clientX = 0, clientY = 0;
  std::sscanf(report.values.at("client").c_str(), "%d,%d", &clientX, &clientY);

  // The first frames may take a while to reach the screen.
  const QImage background = art("background.png"), about = art("about.png");
  std::optional<QPoint> mainClient, aboutCorner;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  QImage shot;
  while (!(mainClient && aboutCorner) && std::chrono::steady_clock::now() < deadline) {
    shot = compositor.screenshot();
    ASSERT_FALSE(shot.isNull()) << compositor.log();
    // Below the about window, the mascot's part of the background.
    mainClient = find(shot, background, QRect(0, 240, 195, 72));
    aboutCorner = find(shot, about, QRect(0, 0, 171, 150));
  }
  ASSERT_TRUE(mainClient && aboutCorner) << "not on the screen; saved " << [&] {
    shot.save(QString::fromStdString((fs::temp_directory_path() / "tesselin-wayland.png").string()));
    return (fs::temp_directory_path() / "tesselin-wayland.png").string();
  }();
  const QPoint mainCorner = *mainClient - QPoint(clientX, clientY);
  EXPECT_EQ(*aboutCorner - mainCorner, QPoint(13, 72));
  probe.closeInput();
  EXPECT_EQ(probe.wait(), 0) << probe.output();
}

}  // namespace
