// Registration of the UI panel types with the data registry.
#include "flow/PanelTypes.h"

#include "flow/UIBehaviour.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Registry.h"

void RegisterPanelTypes(eng::Registry& r) {
  r.Component<UIBehaviour>("UIBehaviour").Op("Open", &UIBehaviour::Open).Op("Close", &UIBehaviour::Close);
  r.Component<UIBehaviourBase>("UIBehaviourBase");
}
