// SPDX-License-Identifier: MIT
// What the window tests share: the program started in-process on Qt's offscreen
// platform, real mouse events for the board, and direct access to the engine
// instance that the program has loaded, for setting up positions.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdint>
#include <string>

#include "Form1.h"
#include "Form2.h"
#include "MainModule.h"
#include "platform/graphics.h"
#include "platform/qt/qt_platform.h"
#include "positions.h"

class GameTest : public PositionTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static Form1& window() { return form1(); }
  // A press of `button` at (x, y) of the board surface, as the mouse delivers it.
  static void press(QPointF at, Qt::MouseButton button = Qt::LeftButton);
  static void pressCell(std::int32_t column, std::int32_t row) {
    press(QPointF(15 + 20 * column, 15 + 20 * row));
  }
  static void choose(platform::MenuItem* item) { platform::qt::actionOf(*item)->trigger(); }
  static void chooseMode(int index) {
    platform::qt::actionOf(window().M_GM(static_cast<std::int16_t>(index)))->trigger();
  }
  static void chooseLevel(int index) {
    platform::qt::actionOf(window().M_GS_L(static_cast<std::int16_t>(index)))->trigger();
  }

  static const QImage& boardImage() { return platform::qt::imageOf(window().Main_PB->hDC()); }
  static const QImage& bannerImage() { return platform::qt::imageOf(window().Img_Res->hDC()); }
  // Writes a solid colour into the board's persistent image, to see whether the next
  // drawing covers it.
  static void paintIntoBoard(QRect area, QColor colour);
  // Paint events the board surface has received since SetUp.
  int boardPaints() const { return paintCounter_.count; }

 private:
  struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } paintCounter_;
};

// A test name for a mouse button.
inline std::string buttonName(const ::testing::TestParamInfo<Qt::MouseButton>& info) {
  switch (info.param) {
    case Qt::LeftButton:
      return "Left";
    case Qt::RightButton:
      return "Right";
    default:
      return "Middle";
  }
}

// The region of `image` at `at`, of `size`, equal pixel for pixel to that of `expected`
// at `from`.
::testing::AssertionResult sameRegion(const QImage& image, QPoint at, const QImage& expected, QPoint from,
                                      QSize size);
