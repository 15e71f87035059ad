// SPDX-License-Identifier: MIT
// One press on the board in one-player mode at the strong level: from the press
// event to the person's stone and the computer's reply both drawn into the board's
// image and repainted on the (offscreen) screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <QtTest/QTest>
#include <chrono>
#include <cstdlib>

#include "Form1.h"
#include "MainModule.h"
#include "Value.h"
#include "library_note.h"
#include "platform/qt/qt_platform.h"

namespace {

void BM_PressAndReply(benchmark::State& state) {
  Form1& window = form1();
  platform::qt::actionOf(window.M_GS_L(2))->trigger();
  QWidget* board = platform::qt::widgetOf(*window.Main_PB);
  const QPointF at(72, 150);  // column 3, bottom row
  for (auto _ : state) {
    platform::qt::actionOf(*window.M_NewGame)->trigger();
    QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(board, &press);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (Value::CurrentPlayer != Value::kFirstPlayer) state.SkipWithError("the computer did not reply");
}
BENCHMARK(BM_PressAndReply)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  platform::qt::preferOffscreen();
  QApplication app(argc, argv);
  MainModule::Main();
  if (!QTest::qWaitForWindowExposed(platform::qt::windowOf(form1()))) return 1;
  explainTheLibraryWarning();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
