// Leads a new player once through the first loop of play with the guide arrow's targets.
#pragma once

#include <vector>

#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"

class Table;
class Area;
class FoodPickerSlot;
class OnboardManager;
class Player;
class UpgradeManager;

// The steps, in order: fetch the plates a waiting table ordered (marker on that dish's pad),
// serve them (marker on the table), collect the notes of its payout (marker on the notes),
// pay for the cheapest locked area (marker on its pay pad, shown while there is money to
// pay with), visit the shop (its marker stays where it is authored; shown only while one of
// its upgrades is affordable, the step ends on any visit). Entering a step raises
// its authored event, which switches the pointer targets on and off; the guide only moves
// the markers and decides when a step is over. The guide starts once the first onboarding
// sequence is over and the first table waits; it ends when the avatar reaches the shop,
// stores 1 under "hasDoneGuide" and never runs again. Quitting midway starts it over.
class FirstLoopGuide : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<FirstLoopGuide>& t);
  static constexpr const char* kDoneKey = "hasDoneGuide";

  enum class Step : int { Waiting = 0, Fetch, Serve, Collect, PayPad, Shop, Done };

  eng::Ref<eng::Transform> padMarker;     // moved onto the pad of the ordered dish
  eng::Ref<eng::Transform> tableMarker;   // moved onto the waiting table
  eng::Ref<eng::Transform> notesMarker;   // moved onto the notes of its payout
  eng::Ref<eng::Transform> payPadMarker;  // moved onto the pay pad of the cheapest locked area
  eng::AuthoredEvent<> onFetch;
  eng::AuthoredEvent<> onServe;
  eng::AuthoredEvent<> onCollect;
  eng::AuthoredEvent<> onPayPad;
  eng::AuthoredEvent<> onShop;
  // Raised when the guide pauses (nothing to pay with during the pay-pad step, nothing
  // affordable during the shop step) or ends: every target goes off.
  eng::AuthoredEvent<> onHide;

  Step step() const { return step_; }

  void OnStart() override;
  void OnFrame() override;

 private:
  void Enter(Step next);
  bool OnboardingRunning() const;
  Table* FindWaitingTable() const;
  Area* CheapestLockedArea() const;
  void PlaceOnPadFor(const Table& table);

  Step step_ = Step::Waiting;
  eng::Ref<Table> table_;      // the table the loop follows
  eng::Ref<Area> area_;        // the area the pay-pad step follows
  bool notesSeen_ = false;     // the payout's notes have been on the floor
  bool payPadShown_ = false;   // the pay-pad targets are on
  bool shopShown_ = false;     // the shop target is on
  // The scene's tables, pads and areas, found once on start (the restaurant's furniture is
  // authored, not made during play).
  std::vector<eng::Ref<Table>> tables_;
  std::vector<eng::Ref<FoodPickerSlot>> pads_;
  std::vector<eng::Ref<Area>> areas_;
  eng::Ref<OnboardManager> onboard_;
  eng::Ref<Player> player_;
  eng::Ref<UpgradeManager> shop_;
};
