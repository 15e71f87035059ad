// SPDX-License-Identifier: MIT
// The program's own start-up, then one press with the left button on the bottom
// cell of column 3, as the mouse delivers it. Once the press handler has returned,
// with the computer's reply inside it, the probe writes what the board holds and
// whose turn it is to stdout and ends with status 0.
#include <QCoreApplication>
#include <QPoint>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "API.h"
#include "Form1.h"
#include "MainModule.h"
#include "Value.h"
#include "platform/qt/qt_platform.h"
#include "platform/runtime.h"

namespace {

int stones(std::int32_t code) {
  int n = 0;
  for (std::int32_t column = 0; column < 8; ++column)
    for (std::int32_t row = 0; row < 8; ++row) n += API::getBordState(column, row) == code;
  return n;
}

void startup() {
  MainModule::Main();
  QTimer::singleShot(0, [] {
    QTest::mouseClick(platform::qt::widgetOf(*form1().Main_PB), Qt::LeftButton, {}, QPoint(72, 150));
    std::printf("circles %d, crosses %d, %d to move\n", stones(Value::kFirstPlayer),
                stones(Value::kSecondPlayer), static_cast<int>(Value::CurrentPlayer));
    std::fflush(nullptr);
    std::_Exit(0);
  });
}

}  // namespace

int main(int argc, char** argv) { return platform::RunProgram(argc, argv, &startup); }
