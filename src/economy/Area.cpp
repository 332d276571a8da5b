// A dining area: its price and its stored remainder, its lock state, and the table it offers.
#include "economy/Area.h"

#include "economy/AreaUnlocker.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/audio/Audio.h"
#include "restaurant/RestaurantManager.h"
#include "restaurant/Table.h"

namespace {

// A float amount where it meets an int price: truncated toward zero, limited to the int range
// (NaN counts as nothing).
int TruncateAmount(float value) {
  // NaN is the only value unequal to itself. It has to go first, because it would pass both range
  // checks and its conversion to int is undefined.
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31, so the limit is exact in both types and the final
  // cast stays in range. Within the limits 2.9 gives 2 and -2.9 gives -2.
  if (value >= 2147483520.f) return 2147483520;
  if (value <= -2147483520.f) return -2147483520;
  return static_cast<int>(value);
}

}  // namespace

template <>
const std::vector<std::pair<std::string, Area::TableType>>& eng::EnumInfo<Area::TableType>::Values() {
  static const std::vector<std::pair<std::string, Area::TableType>> v{{"TWO_SIMPLE", Area::TableType::TWO_SIMPLE},
                                                                      {"FOUR_SIMPLE", Area::TableType::FOUR_SIMPLE}};
  return v;
}

void Area::Describe(eng::TypeBuilder<Area>& t) {
  t.Field("tableTypeC", &Area::tableTypeC)
      .Field("unlocked", &Area::unlocked)
      .Field("isDecors", &Area::isDecors)
      .Field("pref_id_prefix", &Area::pref_id_prefix)
      .Field("ID", &Area::ID)
      .Field("unlockPrice", &Area::unlockPrice)
      .Range(0, 1e9)
      .Field("onPriceRemainingChanged", &Area::onPriceRemainingChanged)
      .Field("priceRemaining", &Area::priceRemaining)
      .Range(0, 1e9)
      .Field("onUnlocked", &Area::onUnlocked)
      .Field("unlockers", &Area::unlockers)
      .Field("twoSimpleTable", &Area::twoSimpleTable)
      .Field("fourSimpleTable", &Area::fourSimpleTable)
      .Op("SpendMoneyToUnlock", &Area::SpendMoneyToUnlock);
}

std::string Area::PrefKey() const { return "Area_" + pref_id_prefix + "_" + std::to_string(ID) + "_Money_Remaining"; }

void Area::OnCreate() {
  // Init adds the listener that fills the pad's label, so the pads have to be bound before the
  // price is announced below, or the label would miss the first value.
  for (const eng::Ref<AreaUnlocker>& pad : unlockers)
    if (AreaUnlocker* p = pad.Get()) p->Init(this);

  eng::Prefs& prefs = eng::Prefs::Main();
  prefKey_ = PrefKey();
  // A stored remainder wins over unlockPrice, so a changed authored price does not reach an area
  // that was already seen until its key is deleted.
  if (prefs.HasKey(prefKey_)) {
    priceRemaining = prefs.GetInt(prefKey_, unlockPrice);
  } else {
    priceRemaining = unlockPrice;
    prefs.SetInt(prefKey_, priceRemaining);
  }
  onPriceRemainingChanged.Invoke(priceRemaining);

  // An authored price of 0 also lands here on first sight. SetLockState is used instead of
  // Acquired, so the pads play no effects and send no event on load.
  if (priceRemaining <= 0) {
    unlocked = true;
    for (const eng::Ref<AreaUnlocker>& pad : unlockers)
      if (AreaUnlocker* p = pad.Get()) p->SetLockState(false);
    RestaurantManager::Instance()->RegenerateNavMesh();
  } else {
    unlocked = false;
    for (const eng::Ref<AreaUnlocker>& pad : unlockers)
      if (AreaUnlocker* p = pad.Get()) p->SetLockState(true);
  }

  // Both tables go off before the chosen one goes on, so switching tableTypeC never leaves the
  // other one showing. An unset chosen table leaves none active, and a decoration area keeps its
  // tables as authored.
  if (!isDecors) {
    if (Table* two = twoSimpleTable.Get()) two->gameObject().SetActive(false);
    if (Table* four = fourSimpleTable.Get()) four->gameObject().SetActive(false);
    Table* chosen = tableTypeC == TableType::TWO_SIMPLE    ? twoSimpleTable.Get()
                    : tableTypeC == TableType::FOUR_SIMPLE ? fourSimpleTable.Get()
                                                           : nullptr;
    if (chosen) chosen->gameObject().SetActive(true);
  }
}

// Callers check unlocked first, because a call on an open area would run the unlocking again. With
// 5 remaining, paying 0.7 leaves 5, paying 2.9 leaves 3, and paying 5 leaves 0 and returns true.
bool Area::SpendMoneyToUnlock(float decrementValue) {
  priceRemaining -= TruncateAmount(decrementValue);
  if (prefKey_.empty()) prefKey_ = PrefKey();
  // Stored before the listeners run, so whatever they trigger already finds the new remainder in
  // the preferences.
  eng::Prefs::Main().SetInt(prefKey_, priceRemaining);
  onPriceRemainingChanged.Invoke(priceRemaining);
  if (priceRemaining > 0) return false;
  Unlocking(false);
  return true;
}

void Area::Unlocking(bool discret) {
  // Set before the pads, the navigation mesh and the listeners are called, so code they reach
  // already sees the area as open. onUnlocked comes last, once the pads have switched their look.
  unlocked = true;
  if (!discret) eng::Audio::Play(eng::SoundId::Unlock);
  for (const eng::Ref<AreaUnlocker>& pad : unlockers)
    if (AreaUnlocker* p = pad.Get()) p->Acquired(discret);
  RestaurantManager::Instance()->RegenerateNavMesh();
  if (!discret) onUnlocked.Invoke();
}

bool Area::IsTableAvailable() {
  if (tableTypeC == TableType::TWO_SIMPLE)
    currentUsedTable = twoSimpleTable;
  else if (tableTypeC == TableType::FOUR_SIMPLE)
    currentUsedTable = fourSimpleTable;
  Table* table = currentUsedTable.Get();
  // nextTable changes only on success. After a false result it still holds the table of an earlier
  // query, so test the result before using GetNextTable.
  if (!table || !table->IsSlotAvailable()) return false;
  nextTable = table;
  return true;
}
