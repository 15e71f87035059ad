// SPDX-License-Identifier: MIT
#include "game_fixture.h"

#include <QApplication>
#include <cstdlib>

// Starts the program for a test and unloads its forms afterwards; in between, turns board
// coordinates into Qt mouse events and checks images pixel by pixel. SetUp has to come first,
// since the helpers reach the board through the main form. Events are sent synchronously, so the
// game has already reacted when press returns.
void GameTest::SetUp() {
  MainModule::Main();
  ASSERT_TRUE(window().Visible());
  // Until the window system has exposed the window, nothing of it is painted.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(platform::qt::windowOf(window())));
  // Installed after the wait, so paints delivered during it are not counted.
  platform::qt::widgetOf(*window().Main_PB)->installEventFilter(&paintCounter_);
}

void GameTest::TearDown() {
  if (form2().Loaded()) form2().Unload();
  form1().Unload();
  // Objects handed to deleteLater would otherwise wait for an event loop and could outlive the
  // test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GameTest::press(QPointF at, Qt::MouseButton button) {
  QWidget* board = platform::qt::widgetOf(*window().Main_PB);
  // Sent as the window system would: the child under the point gets it first.
  QWidget* target = board->childAt(at.toPoint());
  if (target == nullptr) target = board;
  // With a child at (40, 60), a press at (95, 95) arrives as (55, 35).
  const QPointF local = target == board ? at : at - QPointF(target->pos());
  QMouseEvent pressEvent(QEvent::MouseButtonPress, local, board->mapToGlobal(at), button, button,
                         Qt::NoModifier);
  QCoreApplication::sendEvent(target, &pressEvent);
  // Goes to the widget that took the press, even if the press has put another one over the point.
  QMouseEvent releaseEvent(QEvent::MouseButtonRelease, local, board->mapToGlobal(at), button, Qt::NoButton,
                           Qt::NoModifier);
  QCoreApplication::sendEvent(target, &releaseEvent);
}

void GameTest::paintIntoBoard(QRect area, QColor colour) {
  // The test writes into the persistent image behind the platform's back.
  auto& image = const_cast<QImage&>(boardImage());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) image.setPixel(x, y, colour.rgb());
}

::testing::AssertionResult sameRegion(const QImage& image, QPoint at, const QImage& expected, QPoint from,
                                      QSize size) {
  // Alpha counts too, and an empty size passes.
  for (int dy = 0; dy < size.height(); ++dy) {
    for (int dx = 0; dx < size.width(); ++dx) {
      const QRgb got = image.pixel(at.x() + dx, at.y() + dy);
      const QRgb want = expected.pixel(from.x() + dx, from.y() + dy);
      if (got != want)
        return ::testing::AssertionFailure() << "pixel (" << at.x() + dx << ", " << at.y() + dy << ") is "
                                             << std::hex << got << ", expected " << want;
    }
  }
  return ::testing::AssertionSuccess();
}
