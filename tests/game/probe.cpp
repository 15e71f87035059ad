// The program's own start-up with what a test can see from outside the process: a
// line "shown" on stderr whenever a window is shown, and, as soon as the program
// runs, with the argument "quit" the Quit item chosen, with "close" the main window
// closed through the system. Otherwise the probe ends with status 3.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Form1.h"
#include "MainModule.h"
#include "platform/qt/qt_platform.h"
#include "platform/runtime.h"

namespace {

struct ShowReporter : QObject {
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
      std::fprintf(stderr, "shown\n");
    return false;
  }
};

enum class Then { kStop, kQuit, kClose } then = Then::kStop;

void startup() {
  QCoreApplication::instance()->installEventFilter(new ShowReporter(QCoreApplication::instance()));
  MainModule::Main();
  QTimer::singleShot(0, [] {
    switch (then) {
      case Then::kQuit:
        platform::qt::actionOf(*form1().M_F_Quit)->trigger();
        std::fprintf(stderr, "still running after Quit\n");
        break;
      case Then::kClose:
        // The program ends when its last window is gone; the event loop returns.
        platform::qt::windowOf(form1())->close();
        return;
      case Then::kStop:
        break;
    }
    std::fflush(nullptr);
    std::_Exit(3);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "quit") == 0) then = Then::kQuit;
  if (argc > 1 && std::strcmp(argv[1], "close") == 0) then = Then::kClose;
  return platform::RunProgram(argc, argv, &startup);
}
