// SPDX-License-Identifier: MIT
// The window tests, in one application made before the first test.
#include "run_window_tests.h"

int main(int argc, char** argv) { return runWindowTests(argc, argv); }
