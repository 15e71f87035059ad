// SPDX-License-Identifier: MIT
#include "MainModule.h"
#include "platform/runtime.h"

// Hands the startup routine to the platform and returns its exit status.
int main(int argc, char** argv) { return platform::RunProgram(argc, argv, &MainModule::Main); }
