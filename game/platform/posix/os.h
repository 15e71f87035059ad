// SPDX-License-Identifier: MIT
// Inside the platform only: the services of a POSIX system that a backend on it
// uses, apart from any toolkit.
#pragma once

#include <initializer_list>

namespace platform::posix {

// The first thing a backend's RunProgram does, before any thread is started or
// any file opened: the standard streams made safe to write to (open, and a broken
// pipe no end), and the report of a library that brings the process down put in
// place.
void StartProcess();

// The function that a LibraryCall names while a library is loaded or a function of
// it bound: a fault then is reported as a crash while loading the library.
extern const char kLoadingLibrary[];

// Writes the pieces and a newline to stderr in one write, with nothing that is not
// async-signal-safe.
void WriteErrorLine(std::initializer_list<const char*> pieces);

}  // namespace platform::posix
