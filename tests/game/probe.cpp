// The program's own start-up with two things a test can see from outside the
// process: a line "shown" on stderr whenever a window is shown, and with the
// argument "quit", the Quit item chosen as soon as the program runs.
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
#include "platform/runtime.h"

namespace {

struct ShowReporter : QObject {
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
      std::fprintf(stderr, "shown\n");
    return false;
  }
};

bool quitAtOnce = false;

void startup() {
  QCoreApplication::instance()->installEventFilter(new ShowReporter);
  MainModule::Main();
  QTimer::singleShot(0, [] {
    if (quitAtOnce) {
      form1().M_F_Quit->Action()->trigger();
      std::fprintf(stderr, "still running after Quit\n");
    }
    std::fflush(nullptr);
    std::_Exit(3);
  });
}

}  // namespace

int main(int argc, char** argv) {
  quitAtOnce = argc > 1 && std::strcmp(argv[1], "quit") == 0;
  return platform::RunProgram(argc, argv, &startup);
}
