// The first-loop guide: decides the step from the game's state and moves the markers.
#include "guidance/FirstLoopGuide.h"

#include <limits>
#include <vector>

#include "economy/Area.h"
#include "economy/AreaUnlocker.h"
#include "economy/Billet.h"
#include "economy/BoomBillet.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradeManager.h"
#include "guidance/OnboardManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "restaurant/FoodPickerSlot.h"
#include "restaurant/Table.h"

// Runs a small state machine that polls the game each frame and leads the player from a waiting
// table to the shop. OnStart gathers the scene's objects, OnFrame tests whether the current step
// is over, and Enter makes the change, moving markers and raising the step's event. A step that
// loses its table, or whose order is no longer open, falls back to an earlier step or moves on, so
// the guide does not hang on it. PayPad and Shop also switch their target on and off while they
// last.
void FirstLoopGuide::Describe(eng::TypeBuilder<FirstLoopGuide>& t) {
  t.Field("padMarker", &FirstLoopGuide::padMarker)
      .Field("tableMarker", &FirstLoopGuide::tableMarker)
      .Field("notesMarker", &FirstLoopGuide::notesMarker)
      .Field("payPadMarker", &FirstLoopGuide::payPadMarker)
      .Field("onFetch", &FirstLoopGuide::onFetch)
      .Field("onServe", &FirstLoopGuide::onServe)
      .Field("onCollect", &FirstLoopGuide::onCollect)
      .Field("onPayPad", &FirstLoopGuide::onPayPad)
      .Field("onShop", &FirstLoopGuide::onShop)
      .Field("onHide", &FirstLoopGuide::onHide);
}

void FirstLoopGuide::OnStart() {
  // A finished guide leaves before the searches, and OnFrame returns early on Done, so the empty
  // lists are never used.
  if (eng::Prefs::Main().GetInt(kDoneKey, 0) == 1) {
    step_ = Step::Done;
    return;
  }
  const eng::Scene& scene = gameObject().scene();
  scene.FindObjectsOfType(tables_, true);
  scene.FindObjectsOfType(pads_, true);
  scene.FindObjectsOfType(areas_, true);
  onboard_ = scene.FindObjectOfType<OnboardManager>();
  player_ = scene.FindObjectOfType<Player>();
  shop_ = scene.FindObjectOfType<UpgradeManager>();
}

bool FirstLoopGuide::OnboardingRunning() const {
  // A scene without an OnboardManager counts as not onboarding, so the guide can start at once.
  return onboard_ && (onboard_->isInTuto1 || onboard_->isInTuto2);
}

Table* FirstLoopGuide::FindWaitingTable() const {
  // The wanted dish must be set as well as the waiting flag, since Fetch compares it with the food
  // in hand and with the pads.
  for (const eng::Ref<Table>& t : tables_)
    if (t && t->gameObject().activeInHierarchy() && t->waitingForServe && t->customerWantedFood) return t.Get();
  return nullptr;
}

Area* FirstLoopGuide::CheapestLockedArea() const {
  Area* best = nullptr;
  for (const eng::Ref<Area>& ref : areas_) {
    Area* a = ref.Get();
    if (!a || a->unlocked || a->unlockers.empty() || !a->unlockers.front()) continue;
    // The strict comparison keeps the first of equals: with 50, 30 and 30 remaining, the second
    // area is chosen.
    if (!best || a->priceRemaining < best->priceRemaining) best = a;
  }
  return best;
}

void FirstLoopGuide::PlaceOnPadFor(const Table& table) {
  if (!padMarker) return;
  // The first pad with the very same dish object wins. If none matches, the marker stays where it
  // was.
  for (const eng::Ref<FoodPickerSlot>& pad : pads_)
    if (pad && pad->myData.Get() == table.customerWantedFood.Get()) {
      padMarker->SetPosition(pad->transform().position());
      return;
    }
}

void FirstLoopGuide::Enter(Step next) {
  step_ = next;
  switch (next) {
    case Step::Fetch:
      // Markers are moved before the event is raised, so a target that the event switches on is
      // already in its place.
      if (table_) PlaceOnPadFor(*table_);
      onFetch.Invoke();
      break;
    case Step::Serve:
      if (tableMarker && table_) tableMarker->SetPosition(table_->transform().position());
      onServe.Invoke();
      break;
    case Step::Collect:
      // Cleared on each entry; notes seen in an earlier round would otherwise end this step before
      // the new ones land.
      notesSeen_ = false;
      if (notesMarker && table_) notesMarker->SetPosition(table_->transform().position());
      onCollect.Invoke();
      break;
    case Step::PayPad:
      // Entering shows nothing yet; OnFrame raises onPayPad once it finds money to pay with.
      payPadShown_ = false;
      onHide.Invoke();
      break;
    case Step::Shop:
      // The shop target comes on once something there can be bought (see OnFrame).
      shopShown_ = false;
      onHide.Invoke();
      break;
    case Step::Done:
      onHide.Invoke();
      eng::Prefs::Main().SetInt(kDoneKey, 1);
      break;
    case Step::Waiting:
      onHide.Invoke();
      break;
  }
}

void FirstLoopGuide::OnFrame() {
  if (step_ == Step::Done) return;
  Player* player = player_.Get();
  // Each frame enters at most one new step, and the tests of that step first run on the next
  // frame.
  switch (step_) {
    case Step::Waiting:
      if (OnboardingRunning()) return;
      if (Table* t = FindWaitingTable()) {
        table_ = t;
        Enter(Step::Fetch);
      }
      return;
    case Step::Fetch: {
      // The order was served or dropped before enough plates were in hand, so the guide looks for
      // another table.
      if (!table_ || !table_->waitingForServe) {
        Enter(Step::Waiting);
        return;
      }
      // Enough plates of the ordered dish for the party, or as many as the hands hold.
      if (player && player->GetFoodInHand() == table_->customerWantedFood.Get() &&
          player->currentFoodInHandCount > 0) {
        // Without maxMealData the hands count as holding one plate.
        const int capacity = player->maxMealData ? static_cast<int>(player->maxMealData->currentValue) : 1;
        // Either limit is enough: a party of 4 with a capacity of 2 moves on at two plates, and so
        // does a party of 2 with a capacity of 5.
        if (player->currentFoodInHandCount >= table_->slotBusy || player->currentFoodInHandCount >= capacity)
          Enter(Step::Serve);
      }
      return;
    }
    case Step::Serve:
      if (!table_) {
        Enter(Step::Waiting);
      } else if (!table_->waitingForServe) {
        Enter(Step::Collect);
      } else if (player && player->currentFoodInHandCount == 0) {
        Enter(Step::Fetch);
      }
      return;
    case Step::Collect: {
      if (!table_ || !table_->myBoomBillet) {
        Enter(Step::PayPad);
        return;
      }
      // The marker sits on the notes lying armed; once seen and all picked up, on to paying.
      glm::vec3 sum(0.f);
      // Only active, keepable notes count. The marker goes to their average position: notes at x =
      // 1, 2 and 6 put it at x = 3.
      int lying = 0;
      for (const eng::Ref<eng::GameObject>& o : table_->myBoomBillet->billetChild) {
        const Billet* b = o ? o->GetComponent<Billet>() : nullptr;
        if (b && b->isKeepable && o->activeInHierarchy()) {
          sum += o->transform().position();
          ++lying;
        }
      }
      if (lying > 0) {
        notesSeen_ = true;
        if (notesMarker) notesMarker->SetPosition(sum / static_cast<float>(lying));
      } else if (notesSeen_) {
        Enter(Step::PayPad);
      }
      return;
    }
    case Step::PayPad: {
      // The chosen area is kept until it is unlocked, so the marker does not jump when another
      // area becomes cheaper. Unlocking it, or finding no locked area at all, leads to the shop.
      if (!area_ || area_->unlocked) {
        if (area_ && area_->unlocked) {
          Enter(Step::Shop);
          return;
        }
        area_ = CheapestLockedArea();
        if (!area_) {
          Enter(Step::Shop);
          return;
        }
      }
      // The pay pad is shown while there is money to pay with.
      const bool canPay = MoneyManager::Instance()->HasMoney(1.f);
      // The flag turns a condition polled each frame into single events: money on two frames and
      // none on the third raises onPayPad once, then onHide once.
      if (canPay && !payPadShown_) {
        // CheapestLockedArea accepts only areas whose first unlocker is set, which this line
        // relies on.
        if (payPadMarker) payPadMarker->SetPosition(area_->unlockers.front()->transform().position());
        payPadShown_ = true;
        onPayPad.Invoke();
      } else if (!canPay && payPadShown_) {
        payPadShown_ = false;
        onHide.Invoke();
      }
      return;
    }
    case Step::Shop: {
      UpgradeManager* shop = shop_.Get();
      // A scene without a shop ends the guide too, since there is nothing left to visit.
      if (!shop || shop->isInside) {
        Enter(Step::Done);
        return;
      }
      // Pointed at only while one of its rows is affordable: no trip to a shop with nothing
      // to buy.
      const bool canBuy = shop->isPurchaseAvailable();
      if (canBuy && !shopShown_) {
        shopShown_ = true;
        onShop.Invoke();
      } else if (!canBuy && shopShown_) {
        shopShown_ = false;
        onHide.Invoke();
      }
      return;
    }
    case Step::Done:
      return;
  }
}
