// SPDX-License-Identifier: MIT
// Inside the platform only: the services of a POSIX system that the Qt and the
// browser backends share, apart from any toolkit.
#pragma once

#include <string>

namespace platform::posix {

// The first thing a backend's RunProgram does, before any thread is started or
// any file opened: the standard streams made safe to write to, the report of a
// library that brings the process down put in place, and the declared libraries
// tried out (TryDeclaredLibraries).
void StartProcess();

// Starts the trial of every declared library that has none yet. Only while the
// process has one thread.
void TryDeclaredLibraries();

// The library and the function of the library call that runs now (LibraryCall), or
// nulls between calls. A call that a fault ended never returned, so after a trap in
// the browser they still name it.
void RunningLibraryCall(const char*& library, const char*& function);

// "SIGSEGV" for SIGSEGV: a signal as a person looks it up.
std::string signalName(int signal);

}  // namespace platform::posix
