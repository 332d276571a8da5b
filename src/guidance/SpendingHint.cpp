// The quiet spending hint: the cheapest pay pad the money covers, else the shop, else nothing.
#include "guidance/SpendingHint.h"

#include "core/DataProvider.h"
#include "economy/Area.h"
#include "economy/AreaUnlocker.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradeManager.h"
#include "guidance/FirstLoopGuide.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "player/Player.h"

// Picks one place to spend money each frame and raises an authored event when that choice changes.
// OnFrame first waits for the first-loop guide, then checks the avatar and the money, and passes
// its decision to Show, which compares it with the stored choice and area. The lookups made in
// OnStart happen once, while the area list is refreshed on each enable.
void SpendingHint::Describe(eng::TypeBuilder<SpendingHint>& t) {
  t.Field("payPadMarker", &SpendingHint::payPadMarker)
      .Field("onPayPad", &SpendingHint::onPayPad)
      .Field("onShop", &SpendingHint::onShop)
      .Field("onHide", &SpendingHint::onHide)
      .Op("SetEnabled", static_cast<void (SpendingHint::*)(bool)>(&eng::Component::SetEnabled));
}

void SpendingHint::OnEnable() { gameObject().scene().FindObjectsOfType(areas_, true); }

void SpendingHint::OnStart() {
  if (gathered_) return;
  const eng::Scene& scene = gameObject().scene();
  scene.FindObjectsOfType(areas_, true);
  guide_ = scene.FindObjectOfType<FirstLoopGuide>(true);
  player_ = scene.FindObjectOfType<Player>(true);
  shop_ = scene.FindObjectOfType<UpgradeManager>(true);
  money_ = scene.FindObjectOfType<MoneyManager>(true);
  gathered_ = true;
}

bool SpendingHint::GuideDone() const {
  const FirstLoopGuide* guide = guide_.Get();
  // A scene without a guide counts as done, so the hint is not held back there.
  return !guide || guide->step() == FirstLoopGuide::Step::Done;
}

Area* SpendingHint::CheapestAffordableArea(float money) const {
  Area* best = nullptr;
  for (const eng::Ref<Area>& ref : areas_) {
    Area* a = ref.Get();
    if (!a || a->unlocked || !a->gameObject().activeInHierarchy()) continue;
    // Show places the marker on the first unlocker without checking it again, so an area without
    // one must be dropped here.
    if (a->unlockers.empty() || !a->unlockers.front() || a->priceRemaining <= 0) continue;
    if (static_cast<float>(a->priceRemaining) > money) continue;
    // The strict comparison keeps the earlier area on equal prices: with money 50 and prices 30,
    // 60, 30, the 60 is skipped and the first 30 wins.
    if (!best || a->priceRemaining < best->priceRemaining) best = a;
  }
  return best;
}

void SpendingHint::Show(Choice next, Area* area) {
  if (next == choice_ && area == area_.Get()) return;
  const Choice before = choice_;
  // The new state is stored before the events are raised, so a listener that reads choice() or
  // area() sees the new values.
  choice_ = next;
  area_ = area;
  switch (next) {
    case Choice::PayPad:
      if (eng::Transform* marker = payPadMarker.Get()) marker->SetPosition(area->unlockers.front()->transform().position());
      // Another pad with the pad target already on: the marker moving is enough.
      if (before != Choice::PayPad) onPayPad.Invoke();
      break;
    case Choice::Shop: onShop.Invoke(); break;
    case Choice::None: onHide.Invoke(); break;
  }
}

void SpendingHint::OnFrame() {
  const bool guideDone = GuideDone();
  // Two done frames in a row are needed: the first only sets guideDoneSeen_, the second lets the
  // hint through.
  const bool ready = guideDone && guideDoneSeen_;
  guideDoneSeen_ = guideDone;
  if (!ready) {
    // The first loop has the arrow; nothing of ours is shown.
    choice_ = Choice::None;
    // The state is reset without going through Show, so onHide is not raised while the guide is
    // still using the arrow.
    area_.Reset();
    return;
  }
  const Player* player = player_.Get();
  const MoneyManager* store = money_.Get();
  const MoneyData* data = store ? store->moneyData.Get() : nullptr;
  // HasValue is checked before Value() is read further down, so no decision is made on money that
  // has no stored value yet.
  if (!player || player->currentFoodInHandCount > 0 || !data || !DataProvider<float>::HasValue(data->GetName())) {
    Show(Choice::None, nullptr);
    return;
  }
  if (Area* area = CheapestAffordableArea(data->Value())) {
    Show(Choice::PayPad, area);
    return;
  }
  UpgradeManager* shop = shop_.Get();
  Show(shop && shop->isPurchaseAvailable() ? Choice::Shop : Choice::None, nullptr);
}

void SpendingHint::OnDisable() {
  if (choice_ != Choice::None) Show(Choice::None, nullptr);
  // After the next enable the hint again waits for a second done frame.
  guideDoneSeen_ = false;
}
