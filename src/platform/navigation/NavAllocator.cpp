// The path-finding library's allocation hooks, forwarded to the caller's functions.
#include "platform/navigation/NavAllocator.h"

#include <DetourAlloc.h>

namespace eng {

namespace {

NavAllocFn g_alloc = nullptr;
NavFreeFn g_release = nullptr;

void* Alloc(std::size_t size, dtAllocHint) { return g_alloc(size); }
void Release(void* memory) { g_release(memory); }

}  // namespace

void SetNavAllocator(NavAllocFn alloc, NavFreeFn release) {
  g_alloc = alloc;
  g_release = release;
  if (alloc && release) dtAllocSetCustom(Alloc, Release);
  else dtAllocSetCustom(nullptr, nullptr);
}

}  // namespace eng
