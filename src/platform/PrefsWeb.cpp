// Saved progress in a browser: each save is copied to IndexedDB by the page (web/pre.js).
#include "platform/PrefsWeb.h"

#include "platform/Prefs.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace eng {
namespace {

// The page keeps one copy to IndexedDB in flight and queues one more behind it.
void SyncToStorage() {
  EM_ASM({
    if (Module.restaurantSyncSaves) Module.restaurantSyncSaves();
  });
}

}  // namespace

void OpenBrowserSaves() { Prefs::SetAfterSaveHook(SyncToStorage); }

}  // namespace eng

// The page calls this when the tab is hidden or left: a hidden tab runs no frames, so the
// throttled end-of-frame save would not come. Saves what is pending and copies it out.
extern "C" EMSCRIPTEN_KEEPALIVE void restaurant_flush_saves() {
  eng::Prefs::Main().FlushNow();
  eng::SyncToStorage();
}

#else

namespace eng {
void OpenBrowserSaves() {}
}  // namespace eng

#endif
