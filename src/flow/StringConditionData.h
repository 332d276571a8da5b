// A transition condition on an observable text (byte-wise ordering, see ConditionData).
#pragma once

#include <string>

#include "core/DataBank.h"
#include "flow/ConditionData.h"

class StringConditionData : public ConditionData<StringData, std::string> {};
