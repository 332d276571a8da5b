// Winning a restaurant: once every area of it is open during play, a short celebration and
// then the Win state.
#pragma once

#include <vector>

#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/ParticleEmitter.h"
#include "restaurant/RestaurantManager.h"

// Sits in a restaurant (a level) and watches the areas of its manager. The first frame that
// finds all of them open while the game is in play (the state machine's current state is
// the state manager's in-game state) starts the celebration: the confetti bursts, a fanfare
// plays, the camera mixer blends to `celebrationCamera` (the wide view over the restaurant)
// and `onCelebrate` runs;
// `celebrationSeconds` later the state manager is asked for Win. This happens once per
// copy of the restaurant: the next restaurant brings its own. A restaurant with no areas
// never completes.
class RestaurantCompletion : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<RestaurantCompletion>& t);

  eng::Ref<RestaurantManager> restaurant;  // whose areas count (authored)
  float celebrationSeconds = 2.5f;         // from the last area opening to the Win request
  int celebrationCamera = -1;              // the camera mixer's view to blend to (-1: stay)
  // Template of one confetti burst ("@Confetti"), copied once at each of confettiPoints on
  // creation and played at the celebration.
  eng::Ref<eng::ParticleEmitter> confettiPrefab;
  std::vector<eng::Ref<eng::GameObject>> confettiPoints;
  eng::AuthoredEvent<> onCelebrate;

  // Set when the celebration has started.
  bool IsCompleted() const { return completed_; }
  // True when the manager has at least one area and every one is open.
  bool AllAreasOpen() const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  bool completed_ = false;
  std::vector<eng::Ref<eng::ParticleEmitter>> confetti_;
};
