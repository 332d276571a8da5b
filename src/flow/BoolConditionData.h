// A transition condition on an observable bool.
#pragma once

#include "core/BoolData.h"
#include "flow/ConditionData.h"

class BoolConditionData : public ConditionData<BoolData, bool> {};
