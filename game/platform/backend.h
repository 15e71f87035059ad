// SPDX-License-Identifier: MIT
// Inside the platform only: what the backend-neutral code asks of every backend,
// beyond the members of the interface classes that each backend implements.
#pragma once

namespace platform {

// Leaves the event loop that RunProgram runs; RunProgram then returns `status`.
void ExitEventLoop(int status);

}  // namespace platform
