// A transition condition on an observable int.
#pragma once

#include "core/DataBank.h"
#include "flow/ConditionData.h"

class IntConditionData : public ConditionData<IntData, int> {};
