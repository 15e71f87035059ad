// SPDX-License-Identifier: MIT
// Preloaded into an installed Tesselin (LD_PRELOAD) to see from outside that it runs:
// when the program shows its first window, the probe prints the window's caption,
// the file of the engine library that the program loaded, and the names under which
// a desktop knows the program, then ends the process with status 0.
#include <link.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The path under which the dynamic loader loaded the engine, or "" if it did not.
std::string engineFile() {
  std::string file;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/libGravcol.so") != nullptr) {
          *static_cast<std::string*>(data) = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &file);
  return file;
}

class Reporter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
      std::printf("window: %s\n", static_cast<QWidget*>(object)->windowTitle().toUtf8().constData());
      std::printf("engine: %s\n", engineFile().c_str());
      // On X11 the window's class is the application name; under Wayland the desktop
      // file name is the window's app id.
      std::printf("application name: %s\n", QCoreApplication::applicationName().toUtf8().constData());
      std::printf("desktop file name: %s\n", QGuiApplication::desktopFileName().toUtf8().constData());
      std::fflush(nullptr);
      std::_Exit(0);
    }
    return false;
  }
};

void installReporter() {
  QCoreApplication::instance()->installEventFilter(new Reporter(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installReporter)
