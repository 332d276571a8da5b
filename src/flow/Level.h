// Marks the root of a level template; the level loader copies templates with this marker.
#pragma once

#include "platform/Component.h"

class Level : public eng::Component {};
