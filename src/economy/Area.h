// A dining area: its price and its stored remainder, its lock state, and the table it offers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/EnumInfo.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

class AreaUnlocker;
class Table;

// Locked while priceRemaining > 0, unlocked from then on; the only transition happens in a
// paying step (SpendMoneyToUnlock), with the pads' unlock effects and the design event. An
// area found unlocked at load takes the unlocked look silently. Either way the navigation
// mesh is rebuilt. The remainder is stored under PrefKey() when the area is first seen and
// after every paying step, so a price can be paid over several sessions.
class Area : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Area>& t);

  // The data values are 0 and 1.
  enum class TableType : int { TWO_SIMPLE = 0, FOUR_SIMPLE = 1 };

  TableType tableTypeC = TableType::TWO_SIMPLE;  // which of the two tables this area uses
  bool unlocked = false;                         // the remaining price is 0 or less
  bool isDecors = false;                         // decoration only: never offered to customers
  std::string pref_id_prefix;                    // middle part of the preference key
  int ID = 0;                                    // area number: key and design event
  int unlockPrice = 1000;                        // the full price, used when nothing is stored
  eng::AuthoredEvent<int> onPriceRemainingChanged;  // raised with the remaining price
  eng::AuthoredEvent<> onUnlocked;  // raised when paying opens the area (not when it loads open)
  int priceRemaining = 0;                        // money still to pay
  std::vector<eng::Ref<AreaUnlocker>> unlockers;  // the pay pads
  eng::Ref<Table> twoSimpleTable;
  eng::Ref<Table> fourSimpleTable;
  eng::Ref<Table> nextTable;         // the table found by the latest successful availability query
  eng::Ref<Table> currentUsedTable;  // the table selected by tableTypeC

  // "Area_" + pref_id_prefix + "_" + ID + "_Money_Remaining" (int).
  std::string PrefKey() const;

  // True when the selected table can seat a new party; nextTable then holds it. Looks at
  // neither `unlocked` nor `isDecors` (the restaurant manager does).
  bool IsTableAvailable();
  Table* GetNextTable() const { return nextTable.Get(); }
  int GetAreaID() const { return ID; }
  // Lowers the remaining price by decrementValue truncated toward zero, stores and announces
  // it; true when this call unlocked the area.
  bool SpendMoneyToUnlock(float decrementValue);

  void OnCreate() override;

 protected:
  // The switch to unlocked: every pad takes its unlocked look (with effects and the design
  // event unless discret), and the navigation mesh is rebuilt.
  virtual void Unlocking(bool discret);

 private:
  std::string prefKey_;  // PrefKey() as of creation, reused by every paying step
};

// Data names "TWO_SIMPLE" and "FOUR_SIMPLE" (defined in Area.cpp).
template <>
const std::vector<std::pair<std::string, Area::TableType>>& eng::EnumInfo<Area::TableType>::Values();
