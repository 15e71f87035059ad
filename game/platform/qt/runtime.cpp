// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/posix/os.h"

namespace platform {

namespace {

// Without a display Qt's platform plugin fails while the application is created, and
// Qt ends with qFatal: a few lines that advise reinstalling the program, then an
// abort. So while the application is created its messages are held back: on that
// fatal message the program says in one line that no display could be opened, or,
// where the platform failed for another reason (a plugin missing from a damaged
// install, say), what Qt said of it, and ends with status 1; otherwise the messages
// are passed on as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray file;
  int line;
  QByteArray function;
  QByteArray category;
  QString text;
};

QtMessageHandler passOnTo = nullptr;
std::vector<HeldMessage> heldMessages;

// What Qt's X11 and Wayland platforms say when their display server doesn't answer.
bool saysNoDisplay(const HeldMessage& message) {
  return message.text.contains(QLatin1String("could not connect to display")) ||
         message.text.contains(QLatin1String("Failed to create wl_display"));
}

void holdOrEndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, context.file, context.line, context.function, context.category, text});
    return;
  }
  std::string line;
  if (std::ranges::none_of(heldMessages, saysNoDisplay)) {
    // The last word of the platform plugins, or else the first line of Qt's own.
    QString why = text;
    for (const HeldMessage& message : heldMessages)
      if (message.category.startsWith("qt.qpa")) why = message.text;
    line = "the window system could not be started (" +
           why.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().toStdString() + ")";
  } else {
    std::string which;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      if (const char* value = std::getenv(name); value != nullptr)
        which += (which.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    if (which.empty()) which = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    line = "no display could be opened (" + which + ")";
  }
  std::fprintf(stderr, "Tesselin: %s\n", line.c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

void holdMessages() { passOnTo = qInstallMessageHandler(&holdOrEndWithoutDisplay); }

// What Qt's X11 and Wayland platforms say when the display server goes away while
// the program runs, before they end the process with a line of their own.
bool saysDisplayLost(const QString& text) {
  return text.startsWith(QLatin1String("The X11 connection broke")) ||
         text.startsWith(QLatin1String("The Wayland connection broke"));
}

// Once the application runs: the display lost is said in the program's own line,
// like its other fatal ends; every other message passes on as it comes.
void passOnOrEndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!saysDisplayLost(text)) {
    passOnTo(type, context, text);
    return;
  }
  std::fputs("Tesselin: the display connection was lost\n", stderr);
  std::fflush(nullptr);
  std::_Exit(1);
}

void passOnHeldMessages() {
  qInstallMessageHandler(&passOnOrEndWithoutDisplay);
  const auto text = [](const QByteArray& bytes) { return bytes.isNull() ? nullptr : bytes.constData(); };
  for (const HeldMessage& message : heldMessages)
    passOnTo(
        message.type,
        QMessageLogContext(text(message.file), message.line, text(message.function), text(message.category)),
        message.text);
  heldMessages.clear();
}

}  // namespace

int RunProgram(int argc, char** argv, void (*startup)()) {
  posix::StartProcess();
  // The program reads no command line, and neither does Qt: it gets the program's
  // name alone, so that none of its own options (-reverse, -style, -qwindowtitle,
  // -qwindowgeometry ...) changes the windows.
  static char fallbackName[] = "Tesselin";
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  holdMessages();
  QApplication app(qtArgc, qtArgv);
  passOnHeldMessages();
  // The shell matches the windows to the program's desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(TESSELIN_DESKTOP_ID));
  // The program ends when its last window is unloaded, which Form counts itself:
  // Qt's own rule would also count the about window, and End must not wait for it.
  QApplication::setQuitOnLastWindowClosed(false);
  startup();
  return QApplication::exec();
}

void ExitEventLoop(int status) { QCoreApplication::exit(status); }

namespace {

// Nobody can answer a modal box on a platform without a screen (tests, CI), so there
// the report goes to stderr alone.
bool canShowMessageBox() {
  if (QGuiApplication::instance() == nullptr) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

}  // namespace

void RaiseError(ErrorNumber number, const std::string& description) {
  const QString text = QStringLiteral("Run-time error %1:\n%2")
                           .arg(static_cast<int>(number))
                           .arg(QString::fromStdString(description));
  std::fprintf(stderr, "Tesselin: run-time error %d: %s\n", static_cast<int>(number), description.c_str());
  std::fflush(stderr);
  if (canShowMessageBox()) QMessageBox::critical(nullptr, QStringLiteral("Tesselin"), text);
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace platform
