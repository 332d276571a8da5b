// One seat of a table: free while nobody is assigned to it.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"

// Taken by the restaurant manager when it assigns a customer; freed by the customer two
// seconds after it gets up.
class TableSlot : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<TableSlot>& t) { t.Field("isFree", &TableSlot::isFree); }

  bool isFree = true;
};
