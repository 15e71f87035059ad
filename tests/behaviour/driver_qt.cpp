// SPDX-License-Identifier: MIT
// The behaviour driver on the Qt backend: Qt's events as the window system would
// send them, on the offscreen platform, and Qt's widgets read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <cmath>
#include <cstdlib>
#include <map>

#include "driver.h"
#include "platform/qt/qt_platform.h"
#include "run_window_tests.h"

namespace driver {

namespace {

// Any button without a case of its own, kMiddle included, comes out as the middle button, so a
// value added to Button needs its case here.
Qt::MouseButton qtButton(Button button) {
  switch (button) {
    case Button::kLeft:
      return Qt::LeftButton;
    case Button::kRight:
      return Qt::RightButton;
    case Button::kBack:
      return Qt::BackButton;
    case Button::kForward:
      return Qt::ForwardButton;
    default:
      return Qt::MiddleButton;
  }
}

// A press and release where the window system would deliver it: to the child under
// the point. A disabled widget takes neither (QWidget::event drops them).
void clickWidget(QWidget* widget, QPointF at, Button button) {
  // The child is looked up at the rounded point, while the event keeps the fraction: a press at x
  // = 10.6 looks at 11 and still arrives as 10.6. No child there means that the widget itself is
  // hit.
  QWidget* target = widget->childAt(at.toPoint());
  if (target == nullptr) target = widget;
  // mapFrom gives the widget's origin as the target sees it, the child's offset negated: for a
  // child at (10, 20) that is (-10, -20), so a press at (15, 25) arrives at (5, 5).
  const QPointF local = at + QPointF(target->mapFrom(widget, QPoint(0, 0)));
  const QPointF global = widget->mapToGlobal(at);
  const Qt::MouseButton qt = qtButton(button);
  // The press may close the window and delete the target; the guard then turns null, and the
  // release is not sent to a dead widget.
  QPointer<QWidget> guard(target);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, qt, qt, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  if (guard.isNull()) return;
  // The last button argument is the state after the event: the press counts its own button as
  // held, the release no longer does.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, qt, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

// Null where the form's window is no QMainWindow; the callers use the result unchecked.
QMainWindow* mainWindow(const platform::Form& form) {
  return qobject_cast<QMainWindow*>(platform::qt::windowOf(form));
}

Rgb rgb(QRgb c) {
  return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
          static_cast<std::uint8_t>(qBlue(c))};
}

Image toImage(const QImage& qimage) {
  // One format for whatever the source has; alpha plays no part in the comparisons.
  const QImage rgb32 = qimage.convertToFormat(QImage::Format_RGB32);
  Image image{rgb32.width(), rgb32.height(), {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  // Row by row from the top, the order that Image::at indexes by: in an image 195 wide, (2, 1) is
  // entry 197.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(rgb(rgb32.pixel(x, y)));
  return image;
}

// Counts a widget's paint events and runs a callback when it is shown.
struct Watcher : QObject {
  // The widget is the watcher's parent and deletes it, so nobody else may own it.
  explicit Watcher(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int paints = 0;
  std::function<void()> shown;
  // A filter sees the event before the widget does, so the count rises and the callback runs ahead
  // of the widget's own handling. Returning false lets the event go on to the widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::Show && shown) shown();
    return false;
  }
};

// One watcher a widget; it goes with the widget.
Watcher* watcherOf(const platform::PictureBox& box) {
  // The keys are compared, never dereferenced: the entry of a deleted widget stays behind with a
  // null pointer, and a new widget at the same address gets a fresh watcher through the null
  // check.
  static std::map<QWidget*, QPointer<Watcher>> watchers;
  QWidget* widget = platform::qt::widgetOf(box);
  QPointer<Watcher>& watcher = watchers[widget];
  if (watcher.isNull()) watcher = new Watcher(widget);
  return watcher.data();
}

// Depth first: an item's submenu follows it directly, before its next sibling, each level adding
// two spaces to the indent.
void collectMenu(const QList<QAction*>& actions, const std::string& indent, std::vector<std::string>& lines) {
  for (QAction* action : actions) {
    lines.push_back(indent + (action->isSeparator() ? "-" : action->text().toStdString()));
    if (action->menu() != nullptr) collectMenu(action->menu()->actions(), indent + "  ", lines);
  }
}

}  // namespace

void click(const platform::PictureBox& box, float x, float y, Button button) {
  clickWidget(platform::qt::widgetOf(box), QPointF(x, y), button);
}

float pressResolution(const platform::PictureBox& box) {
  // Between whole ratios a press reports the whole image pixel it shows.
  const qreal ratio = platform::qt::widgetOf(box)->devicePixelRatioF();
  // Ratios of 1 and 2 give 0, ratios of 1.25 and 1.5 give 1.
  return ratio == std::floor(ratio) ? 0.0f : 1.0f;
}

void click(const platform::Form& form, int x, int y, Button button) {
  QMainWindow* window = mainWindow(form);
  // The central widget is the client area, so (0, 0) lies below the menu bar and not on it.
  clickWidget(window->centralWidget(), QPointF(x, y), button);
}

void choose(const platform::MenuItem& item) {
  QAction* action = platform::qt::actionOf(item);
  // A menu of a disabled window doesn't open, so none of its items can be chosen.
  auto* window = qobject_cast<QWidget*>(action->parent());
  // trigger() doesn't look at the window, so the check is made here. An action whose parent is no
  // widget is triggered without it.
  if (window != nullptr && !window->isEnabled()) return;
  action->trigger();
}

bool menuBarOpens(const platform::Form& form) {
  QMenuBar* bar = mainWindow(form)->menuBar();
  // Needs a menu bar with at least one entry; the click goes to the middle of the first.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(0)).center());
  QWidget* popup = QApplication::activePopupWidget();
  // An open popup would take the input that the test sends next. After this the pointer is only
  // compared with null.
  if (popup != nullptr) popup->close();
  return popup != nullptr;
}

void pressKey(const platform::Form& form, Key key) {
  // digitOf gives 3 for kDigit3, hence Qt::Key_3. A key with no arm here is sent as X, so a value
  // added to Key needs its own.
  const Qt::Key qt = digitOf(key) != 0     ? static_cast<Qt::Key>(Qt::Key_0 + digitOf(key))
                     : key == Key::kEscape ? Qt::Key_Escape
                     : key == Key::kReturn ? Qt::Key_Return
                     : key == Key::kSpace  ? Qt::Key_Space
                     : key == Key::kF10    ? Qt::Key_F10
                     : key == Key::kLeft   ? Qt::Key_Left
                     : key == Key::kRight  ? Qt::Key_Right
                     : key == Key::kDown   ? Qt::Key_Down
                                           : Qt::Key_X;
  // To the widget that has the keyboard focus in the window, as the window system
  // delivers keys, or the window itself where no widget has it.
  QWidget* window = platform::qt::windowOf(form);
  QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(target, qt);
}

void doubleClick(const platform::Form& form, int x, int y, const platform::PictureBox& box, float boxX,
                 float boxY) {
  // This click may close the form, so what follows uses the box alone. That (x, y) and (boxX,
  // boxY) are the same spot on the screen is up to the caller.
  click(form, x, y);
  // Qt gives the second press of a double-click as a double-click event, to
  // whichever widget is under the pointer.
  QWidget* target = platform::qt::widgetOf(box);
  QWidget* inner = target->childAt(QPointF(boxX, boxY).toPoint());
  if (inner != nullptr) target = inner;
  // mapTo gives the target's origin within the box, so it is subtracted, where clickWidget adds
  // the opposite offset from mapFrom; it is (0, 0) when the box itself is hit.
  const QPointF local =
      QPointF(boxX, boxY) - QPointF(target->mapTo(platform::qt::widgetOf(box), QPoint(0, 0)));
  const QPointF global = target->mapToGlobal(local);
  QPointer<QWidget> guard(target);
  // The event is sent past the window system, which would give a disabled window nothing. If the
  // first press has not enabled the box's window again, the second is dropped here.
  if (!target->window()->isEnabled()) return;
  QMouseEvent second(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QCoreApplication::sendEvent(target, &second);
  if (guard.isNull()) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

void quickClicks(const platform::PictureBox& box, Point first, Point second) {
  click(box, static_cast<float>(first.x), static_cast<float>(first.y));
  // Qt makes the second press a double-click only within its double-click distance
  // of the first; a farther one is a press.
  const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  // Each axis is measured by itself: at a distance of 5, an offset of (5, 5) still makes a
  // double-click, while (6, 0) makes two plain clicks.
  if (std::abs(second.x - first.x) > distance || std::abs(second.y - first.y) > distance) {
    click(box, static_cast<float>(second.x), static_cast<float>(second.y));
    return;
  }
  QWidget* target = platform::qt::widgetOf(box);
  QWidget* inner = target->childAt(QPoint(second.x, second.y));
  if (inner != nullptr) target = inner;
  const QPointF local =
      QPointF(second.x, second.y) - QPointF(target->mapTo(platform::qt::widgetOf(box), QPoint(0, 0)));
  const QPointF global = target->mapToGlobal(local);
  QPointer<QWidget> guard(target);
  // The first click may have disabled the window, by opening another in front of it for instance;
  // the second press must then not arrive.
  if (!target->window()->isEnabled()) return;
  QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  if (guard.isNull()) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

bool menuBarActive(const platform::Form& form) {
  QMenuBar* bar = mainWindow(form)->menuBar();
  // Read before the reset below, which clears it. An open menu is hidden first, so that none stays
  // up without its caption.
  QAction* active = bar->activeAction();
  if (active != nullptr && active->menu() != nullptr) active->menu()->hide();
  bar->setActiveAction(nullptr);
  return active != nullptr;
}

// The window gets a close event, which it can refuse, so it may still be open afterwards. Whether
// it is enabled is not asked here.
void close(const platform::Form& form) { platform::qt::windowOf(form)->close(); }

void move(const platform::Form& form, Point corner) {
  // For a top-level window move() places the frame's corner, the same one that outerRect reports.
  platform::qt::windowOf(form)->move(corner.x, corner.y);
}

void settle() {
  QCoreApplication::processEvents();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) {
      // Waiting runs the event loop, so paints arrive meanwhile. A window that isn't exposed in
      // time fails the test, but settle goes on.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
  // processEvents leaves deferred deletions alone, so they are sent explicitly, for all objects.
  // Coming last, they can't remove a window while the loop above still walks the list.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Rect outerRect(const platform::Form& form) {
  const QRect r = platform::qt::windowOf(form)->frameGeometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

Rect clientRect(const platform::Form& form) {
  QMainWindow* window = mainWindow(form);
  QWidget* client = window->centralWidget();
  // Both points are on the screen, so the difference takes in the frame and the menu bar; a
  // frameless window without a menu bar gives (0, 0).
  const QPoint at = client->mapToGlobal(QPoint(0, 0)) - window->frameGeometry().topLeft();
  return {at.x(), at.y(), client->width(), client->height()};
}

Rect geometry(const platform::PictureBox& box) {
  const QRect r = platform::qt::widgetOf(box)->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

bool shown(const platform::PictureBox& box) { return platform::qt::widgetOf(box)->isVisible(); }

std::string caption(const platform::Form& form) {
  return platform::qt::windowOf(form)->windowTitle().toStdString();
}

Frame frame(const platform::Form& form) {
  QMainWindow* window = mainWindow(form);
  const Qt::WindowFlags flags = window->windowFlags();
  // The other hints can stay set next to the frameless one, so each is counted only without it.
  const bool frameless = flags & Qt::FramelessWindowHint;
  Frame f;
  f.titleBar = !frameless && (flags & Qt::WindowTitleHint);
  f.closeBox = !frameless && (flags & Qt::WindowCloseButtonHint);
  f.minimizeBox = !frameless && (flags & Qt::WindowMinimizeButtonHint);
  f.maximizeBox = !frameless && (flags & Qt::WindowMaximizeButtonHint);
  // A window of fixed size has equal minimum and maximum sizes.
  f.resizable = window->minimumSize() != window->maximumSize();
  f.icon = !window->windowIcon().isNull();
  return f;
}

bool keptInFrontOf(const platform::Form& form, const platform::Form& owner) {
  // The handle is null until the window has been created natively; such a form counts as not kept
  // in front.
  QWindow* handle = platform::qt::windowOf(form)->windowHandle();
  return handle != nullptr && handle->transientParent() == platform::qt::windowOf(owner)->windowHandle();
}

std::vector<std::string> menuTree(const platform::Form& form) {
  std::vector<std::string> lines;
  collectMenu(mainWindow(form)->menuBar()->actions(), "", lines);
  return lines;
}

bool checkMarkShown(const platform::MenuItem& item) { return platform::qt::actionOf(item)->isChecked(); }

Image image(platform::HDC hdc) { return toImage(platform::qt::imageOf(hdc)); }

void fill(platform::HDC hdc, Rect area, Rgb colour) {
  // Behind the platform's back.
  auto& qimage = const_cast<QImage&>(platform::qt::imageOf(hdc));
  // The area must lie within the image. No repaint is asked for, so the screen shows the colour
  // only after the next paint.
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      qimage.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
}

Image presented(const platform::PictureBox& box) {
  QWidget* widget = platform::qt::widgetOf(box);
  // grab() has the widget paint itself, which a watcher counts as a paint: read paints() before
  // calling this.
  const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = shown.devicePixelRatio();
  QImage logical(widget->size(), QImage::Format_RGB32);
  // At a ratio of 1.5, x = 1, 2 and 3 read device pixels 2, 3 and 5. The 1e-6 keeps a product that
  // rounding left just above a whole number from moving on to the next pixel.
  for (int y = 0; y < logical.height(); ++y)
    for (int x = 0; x < logical.width(); ++x)
      // The first device pixel whose corner lies in it: between whole ratios each
      // device pixel shows the pixel its corner lies in, as a press there finds it.
      logical.setPixel(x, y,
                       shown.pixel(static_cast<int>(std::ceil(x * ratio - 1e-6)),
                                   static_cast<int>(std::ceil(y * ratio - 1e-6))));
  return toImage(logical);
}

// A path that can't be loaded gives an image of 0 x 0, so check the size before reading pixels.
Image picture(const char* path) { return toImage(QImage(QString::fromUtf8(path))); }

// The first call also installs the watcher; paints before it are not counted.
void watchPaints(const platform::PictureBox& box) { watcherOf(box)->paints = 0; }

int paints(const platform::PictureBox& box) { return watcherOf(box)->paints; }

void onShow(const platform::PictureBox& box, std::function<void()> then) {
  // Replaces an earlier callback. It runs at each show event, not just the next one, so what it
  // captures must last as long as the surface.
  watcherOf(box)->shown = std::move(then);
}

}  // namespace driver

// The behaviour tests run on Qt's offscreen platform unless told otherwise, also
// when CTest lists them at build time.
int main(int argc, char** argv) { return runWindowTests(argc, argv); }
