// SPDX-License-Identifier: MIT
// What every suite of window tests on Qt starts with: the offscreen platform unless
// QT_QPA_PLATFORM names another, GoogleTest, the application, then every test.
#pragma once

int runWindowTests(int argc, char** argv);
