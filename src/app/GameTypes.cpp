// Registration of every module's types, called once at start-up.
#include "app/App.h"
#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "dev/DevTypes.h"
#include "economy/EconomyTypes.h"
#include "flow/FlowStats.h"
#include "flow/FlowTypes.h"
#include "flow/PanelTypes.h"
#include "flow/TransitionTypes.h"
#include "flow/WidgetTypes.h"
#include "guidance/GuidanceTypes.h"
#include "platform/Registry.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderComponentTypes.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerControlTypes.h"
#include "player/PlayerTypes.h"
#include "restaurant/RestaurantStats.h"
#include "restaurant/RestaurantTypes.h"
#include "settings/SettingsTypes.h"

// Fills the one shared registry with the engine's types, then the game's, and finally adds the
// flow and restaurant statistics. A static flag makes later calls return at once, so several runs
// in one process do not register anything twice. The flag has no lock, so the first call must
// finish before another thread makes one.
void RegisterAllTypes() {
  static bool registered = false;  // every run of a process shares the one registry
  if (registered) return;
  registered = true;
  eng::Registry& r = eng::Registry::Get();
  eng::RegisterEngineTypes(r);
  eng::RegisterRenderTypes(r);
  eng::RegisterUiTypes(r);
  eng::RegisterAnimationTypes(r);
  eng::RegisterPhysicsTypes(r);
  eng::RegisterNavigationTypes(r);
  RegisterCoreTypes(r);
  RegisterFlowTypes(r);
  RegisterPanelTypes(r);
  RegisterTransitionTypes(r);
  RegisterWidgetTypes(r);
  RegisterEconomyTypes(r);
  RegisterRestaurantTypes(r);
  RegisterPlayerTypes(r);
  RegisterPlayerControlTypes(r);
  RegisterGuidanceTypes(r);
  RegisterCameraTypes(r);
  RegisterSettingsTypes(r);
  RegisterDevTypes(r);
  // These take no registry, yet they stay behind the same flag so that a second run does not add
  // them again.
  AddFlowStats();
  AddRestaurantStats();
}
