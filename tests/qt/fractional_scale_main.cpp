// SPDX-License-Identifier: MIT
// The window tests on a screen of a fractional pixel density: QT_SCALE_FACTOR as the
// test gives it (1.25, 1.5, 1.75).
#include <cstdio>
#include <cstdlib>

#include "run_window_tests.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_SCALE_FACTOR") == nullptr) {
    std::fprintf(stderr, "QT_SCALE_FACTOR is not set\n");
    return 2;
  }
  return runWindowTests(argc, argv);
}
