// Routing the path-finding library's own allocations through the caller (benchmarks count them).
#pragma once

#include <cstddef>

namespace eng {

using NavAllocFn = void* (*)(std::size_t size);
using NavFreeFn = void (*)(void* memory);

// Sends every later allocation and release of the navigation mesh's queries and crowds (the
// path-finding library, not the mesh builder) to `alloc` and `release`; null for both puts
// the library's own back. Set it before any mesh or crowd exists.
void SetNavAllocator(NavAllocFn alloc, NavFreeFn release);

}  // namespace eng
