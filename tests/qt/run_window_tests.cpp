// SPDX-License-Identifier: MIT
#include "run_window_tests.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include "platform/qt/qt_platform.h"

namespace {

QtMessageHandler passOnTo = nullptr;

// The offscreen platform keeps no stacking order, no window manager to hint sizes
// to and no keyboard to grab, and says so at every raise() of a window (the about
// window over the main window, hundreds of times in the soak), every fixed size and
// every open menu, over the results. Those warnings ("This plugin does not support
// ...") are dropped there; every other message goes on as before.
void dropOffscreenNotSupported(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && QGuiApplication::platformName() == QLatin1String("offscreen") &&
      message.startsWith(QLatin1String("This plugin does not support ")))
    return;
  passOnTo(type, context, message);
}

}  // namespace

int runWindowTests(int argc, char** argv) {
  platform::qt::preferOffscreen();
  ::testing::InitGoogleTest(&argc, argv);
  passOnTo = qInstallMessageHandler(&dropOffscreenNotSupported);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
