// SPDX-License-Identifier: MIT
// The bytes the program holds on its heap now, for the soak to watch. Linked only
// into the soak's build of the program, which exports it; the site's program has
// no such export.
#include <emscripten.h>
#include <malloc.h>

#include <cstddef>

extern "C" EMSCRIPTEN_KEEPALIVE std::size_t tesselin_heap_in_use();

std::size_t tesselin_heap_in_use() { return mallinfo().uordblks; }
