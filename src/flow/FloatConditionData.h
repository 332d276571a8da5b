// A transition condition on an observable float (FloatData or MoneyData).
#pragma once

#include "core/DataBank.h"
#include "flow/ConditionData.h"

class FloatConditionData : public ConditionData<DataBankTyped<float>, float> {};
