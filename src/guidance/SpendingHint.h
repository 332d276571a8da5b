// A quiet hint once the first loop is over: the guide arrow shows where money can be spent.
#pragma once

#include <vector>

#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"

class Area;
class FirstLoopGuide;
class MoneyManager;
class Player;
class UpgradeManager;

// Every frame, once the first-loop guide is done (or from the start when there is none):
// the cheapest locked area whose remaining price the money covers in full gets the hint
// (the marker moves onto its first pay pad and onPayPad is raised); otherwise the shop
// gets it (onShop) when one of its rows can be bought; otherwise it is hidden (onHide).
// While the avatar carries plates it stays hidden, so it never pulls away from serving.
// Events are raised only when the choice changes; disabling hides the hint. The scene
// enables it while the game is in play.
class SpendingHint : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SpendingHint>& t);

  enum class Choice : int { None = 0, PayPad, Shop };

  eng::Ref<eng::Transform> payPadMarker;  // moved onto the pay pad of the chosen area
  eng::AuthoredEvent<> onPayPad;
  eng::AuthoredEvent<> onShop;
  eng::AuthoredEvent<> onHide;

  Choice choice() const { return choice_; }
  // The area the hint points at (null unless the choice is PayPad).
  const Area* area() const { return area_.Get(); }

  void OnStart() override;
  // The areas are looked up again each time play begins: the restaurant may be another one.
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  bool GuideDone() const;
  Area* CheapestAffordableArea(float money) const;
  void Show(Choice next, Area* area);

  Choice choice_ = Choice::None;
  eng::Ref<Area> area_;
  // The guide was seen done on an earlier frame: its own closing hide has run by now.
  bool guideDoneSeen_ = false;
  bool gathered_ = false;
  std::vector<eng::Ref<Area>> areas_;
  eng::Ref<FirstLoopGuide> guide_;
  eng::Ref<Player> player_;
  eng::Ref<UpgradeManager> shop_;
  eng::Ref<MoneyManager> money_;
};
