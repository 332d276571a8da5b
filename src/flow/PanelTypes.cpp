// Registration of the UI panel types with the data registry.
#include "flow/PanelTypes.h"

#include "flow/PanelKeys.h"
#include "flow/PanelNavigator.h"
#include "flow/UIBehaviour.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Registry.h"

void RegisterPanelTypes(eng::Registry& r) {
  r.Component<UIBehaviour>("UIBehaviour").Op("Open", &UIBehaviour::Open).Op("Close", &UIBehaviour::Close);
  r.Component<UIBehaviourBase>("UIBehaviourBase");
  r.Component<PanelKeys>("PanelKeys");
  r.Component<PanelNavigator>("PanelNavigator");
}
