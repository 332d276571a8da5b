// Registers the avatar's components.
#include "player/PlayerTypes.h"

#include "platform/Registry.h"
#include "player/Player.h"

void RegisterPlayerTypes(eng::Registry& r) { r.Component<Player>("Player"); }
