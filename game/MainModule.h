// SPDX-License-Identifier: MIT
// The program starts here.
#pragma once

namespace MainModule {

// Loads the main window, which prepares the first game, then shows it.
void Main();

}  // namespace MainModule
