// The development buttons: wipe the preference store, reload the scene.
#include "settings/Reset.h"

#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Services.h"

void Reset::Describe(eng::TypeBuilder<Reset>& t) {
  t.Op("RESET_PREFERENCES", &Reset::RESET_PREFERENCES).Op("RELOAD", &Reset::RELOAD);
}

void Reset::RESET_PREFERENCES() {
  eng::Prefs::Main().DeleteAll();
  eng::Application::RequestSceneReload();
}

void Reset::RELOAD() { eng::Application::RequestSceneReload(); }
