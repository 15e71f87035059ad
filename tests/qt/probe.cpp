// SPDX-License-Identifier: MIT
// The program's own start-up with what a test can see from outside the process: a
// line "shown" on stderr whenever a window is shown, and, as soon as the program
// runs, with the argument
//   "quit"   the Quit item chosen;
//   "close"  the main window closed through the system;
//   "report" once the main window is on the screen, a line "window ..." with what it
//            shows: caption, outer corner and size, the client area, the layout
//            direction, the menu bar with its captions' places and whether any is
//            folded away, the theme's menu font and the platform; then status 0;
//   "about"  once the main window is on the screen, the about item chosen, and once
//            the about window is on the screen too, a line "about ..." with both
//            windows' places as the program reads them; then the probe waits until
//            its standard input ends, and ends with status 0.
// Otherwise the probe ends with status 3 once the program runs. Whatever follows the
// probe's own argument goes to the program as its command line.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Form1.h"
#include "Form2.h"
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

// Runs `then` once `widget`'s window is exposed on the screen: on a compositor that
// can take a while after show().
class WhenExposed : public QObject {
 public:
  WhenExposed(QWidget* widget, std::function<void()> then) : QObject(widget), then_(std::move(then)) {
    window_ = widget->windowHandle();
    window_->installEventFilter(this);
    check();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) QTimer::singleShot(0, this, [this] { check(); });
    return false;
  }

 private:
  void check() {
    if (then_ == nullptr || !window_->isExposed()) return;
    auto then = std::move(then_);
    then_ = nullptr;
    window_->removeEventFilter(this);
    then();
  }
  QWindow* window_;
  std::function<void()> then_;
};

QMainWindow* mainWindow() { return platform::qt::windowOf(form1()); }

std::string rect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) + "," +
         std::to_string(r.height());
}

// The items of a menu as a person sees it opened, each followed by its submenu's:
// " item=CAPTION@WHOLE@CHECKED" for each, WHOLE 1 when the item shows exactly what it shows in a menu 200
// pixels wider, where nothing is cut: a caption elided or clipped differs there.
std::string menuItems(QMenu* menu, QPoint at) {
  menu->popup(at);
  for (int i = 0; i < 20 && !menu->isVisible(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QCoreApplication::processEvents();
  const QImage seen = menu->grab().toImage();
  const int width = menu->width();
  std::vector<QRect> items;
  for (QAction* item : menu->actions()) items.push_back(menu->actionGeometry(item));
  menu->setFixedWidth(width + 200);
  const QImage wide = menu->grab().toImage();
  menu->setMinimumWidth(0);
  menu->setMaximumWidth(QWIDGETSIZE_MAX);
  menu->hide();

  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* item = menu->actions()[static_cast<int>(i)];
    if (item->isSeparator()) continue;
    // The item's own area, short of the menu's right frame and, where the item opens
    // a submenu, of the arrow that stands at the right end.
    const int right = 4 + (item->menu() != nullptr ? items[i].height() : 0);
    const QRect area =
        items[i].adjusted(0, 0, -right, 0).intersected(QRect(0, 0, width - right, seen.height()));
    bool whole = !area.isEmpty();
    for (int y = area.top(); whole && y <= area.bottom(); ++y)
      for (int x = area.left(); whole && x <= area.right(); ++x) whole = seen.pixel(x, y) == wide.pixel(x, y);
    line += " item=" + item->text().toStdString() + "@" + (whole ? "1" : "0") + "@" +
            (item->isChecked() ? "1" : "0");
    if (QMenu* submenu = item->menu()) line += menuItems(submenu, menu->mapToGlobal(items[i].topRight()));
  }
  return line;
}

void report() {
  QMainWindow* main = mainWindow();
  const QRect outer = main->frameGeometry();
  // The title the window system shows, which is not always the widget's.
  std::string line = "window title=\"" + main->windowHandle()->title().toStdString() + "\"";
  line += " x=" + std::to_string(outer.x()) + " y=" + std::to_string(outer.y());
  line += " width=" + std::to_string(main->width()) + " height=" + std::to_string(main->height());
  line += " client=" + rect(main->centralWidget()->geometry());
  line += main->layoutDirection() == Qt::RightToLeft ? " direction=rtl" : " direction=ltr";
  QMenuBar* bar = main->menuBar();
  line += " bar=" + rect(bar->geometry());
  for (QAction* action : bar->actions())
    line += " menu=" + action->text().toStdString() + "@" + rect(bar->actionGeometry(action));
  // QMenuBar's one child: the button that holds the captions that don't fit.
  bool extension = false;
  for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extension |= child->isVisible();
  line += extension ? " extension=shown" : " extension=none";
  line += " menuFont=" + std::to_string(QApplication::font("QMenuBar").pointSize()) + "pt";
  line += " platform=" + QGuiApplication::platformName().toStdString();
  for (QAction* action : bar->actions())
    if (QMenu* menu = action->menu())
      line += menuItems(menu, bar->mapToGlobal(bar->actionGeometry(action).bottomLeft()));
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(nullptr);
  std::_Exit(0);
}

void reportAbout() {
  QWidget* about = platform::qt::windowOf(form2());
  const QRect main = mainWindow()->frameGeometry();
  const QPoint client = mainWindow()->centralWidget()->mapTo(mainWindow(), QPoint(0, 0));
  const QMargins frame = mainWindow()->windowHandle()->frameMargins();
  std::fprintf(stderr,
               "about main=%d,%d about=%d,%d left=%g top=%g aboutLeft=%g aboutTop=%g client=%d,%d "
               "frame=%d,%d platform=%s\n",
               main.x(), main.y(), about->frameGeometry().x(), about->frameGeometry().y(),
               static_cast<double>(form1().Left()), static_cast<double>(form1().Top()),
               static_cast<double>(form2().Left()), static_cast<double>(form2().Top()), client.x(),
               client.y(), frame.left(), frame.top(), QGuiApplication::platformName().toStdString().c_str());
  std::fflush(stderr);
  // Up until the test is done looking: the end of standard input.
  auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(input, &QSocketNotifier::activated, [] {
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
  });
}

enum class Then { kStop, kQuit, kClose, kReport, kAbout } then = Then::kStop;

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
        mainWindow()->close();
        return;
      case Then::kReport:
        new WhenExposed(mainWindow(), report);
        return;
      case Then::kAbout:
        new WhenExposed(mainWindow(), [] {
          platform::qt::actionOf(*form1().M_H_ver)->trigger();
          new WhenExposed(platform::qt::windowOf(form2()), reportAbout);
        });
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
  struct Mode {
    const char* name;
    Then then;
  };
  for (const Mode& mode : {Mode{"quit", Then::kQuit}, Mode{"close", Then::kClose},
                           Mode{"report", Then::kReport}, Mode{"about", Then::kAbout}}) {
    if (argc > 1 && std::strcmp(argv[1], mode.name) == 0) {
      then = mode.then;
      // The probe's own argument is not the program's: the rest of the command
      // line is.
      argv[1] = argv[0];
      return platform::RunProgram(argc - 1, argv + 1, &startup);
    }
  }
  return platform::RunProgram(argc, argv, &startup);
}
