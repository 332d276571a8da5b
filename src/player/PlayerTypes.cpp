// Registers the avatar's components.
#include "player/PlayerTypes.h"

#include "player/Player.h"

void RegisterPlayerTypes(eng::Registry& r) { r.Component<Player>("Player"); }
