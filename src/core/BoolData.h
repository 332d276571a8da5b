// The observable bool value (a switch that state-machine conditions and bindings can test).
#pragma once

#include "core/DataBank.h"

class BoolData : public DataBankTyped<bool> {};
