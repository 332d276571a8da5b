// One row of the upgrade shop: a track's icon, title, level, description, price and buy button.
#pragma once

#include <glm/glm.hpp>

#include "catalog/UpgradeData.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "platform/animation/ParticleEmitter.h"

class UpgradeManager;

// The row shows "Level " + (level + 1), the next level's price (1000 and more as "1.1k") and
// a buy button coloured by affordability; at the top level the price reads "Max" and the
// description "Max Level Reached  Congrats !".
class UpgradeSlot : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<UpgradeSlot>& t);

  eng::Ref<UpgradeData> myUpgradeData;       // the track of this row
  eng::Ref<eng::Image> iconIMG;              // shows upgrade_icon
  eng::Ref<eng::TextLabel> currentLevelText; // "Level " and the level number
  eng::Ref<eng::TextLabel> slotTitle;        // upgrade_title
  eng::Ref<eng::TextLabel> slotDescription;  // the description
  eng::Ref<eng::TextLabel> currentSlotPrice; // the price, or "Max"
  eng::Ref<eng::Image> buyButton;            // coloured by affordability
  glm::vec4 notEnoughColor{0.62f, 0.62f, 0.66f, 1.f};  // the money is short
  glm::vec4 enoughColor{0.30f, 0.78f, 0.36f, 1.f};     // affordable
  glm::vec4 maxColor{0.96f, 0.74f, 0.20f, 1.f};        // top level
  eng::Ref<eng::ParticleEmitter> confetti;   // played on each purchase
  eng::Ref<UpgradeManager> myManager;        // set by InitByManager

  // Binds the row to the shop, loads its track and shows it.
  void InitByManager(UpgradeManager* man);
  void UpdateVisual();
  // Below the top level and the next level's price is affordable.
  bool isBuyable();
  // The buy button: spends the price and raises the track one level, or does nothing when
  // the track is at its top level or the money is short.
  void UpgradeByMoney();
};
