// SPDX-License-Identifier: MIT
// The window tests on a screen of twice the pixel density.
#include <cstdlib>

#include "run_window_tests.h"

int main(int argc, char** argv) {
  setenv("QT_SCALE_FACTOR", "2", 1);
  return runWindowTests(argc, argv);
}
