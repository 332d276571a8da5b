// Watching a restaurant's areas, the celebration and the request for Win.
#include "restaurant/RestaurantCompletion.h"

#include "camera/MixingCameraController.h"
#include "economy/Area.h"
#include "flow/StateTransitionManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Templates.h"
#include "platform/audio/Audio.h"

namespace {

// The running machine is in the state manager's in-game state.
bool InPlay() {
  // Each link is tested before the next is read, so a missing state manager, machine, runner or
  // in-game state gives false.
  StateTransitionManager* flow = StateTransitionManager::Instance();
  const StateMachineManager* machine = flow ? flow->stateMachineManager.Get() : nullptr;
  const StateMachineRunner* runner = machine ? machine->Runner() : nullptr;
  const State* inGame = flow ? flow->statesBank.inGameState.Get() : nullptr;
  // This is an identity test: the machine must be running this very state object. Without the
  // inGame test, a runner with no current state would match an in-game state that is not set.
  return runner && inGame && runner->CurrentState() == static_cast<const IStateBehaviour*>(inGame);
}

}  // namespace

void RestaurantCompletion::Describe(eng::TypeBuilder<RestaurantCompletion>& t) {
  t.Field("restaurant", &RestaurantCompletion::restaurant)
      .Field("celebrationSeconds", &RestaurantCompletion::celebrationSeconds)
      .Range(0.0, 60.0)
      .Field("celebrationCamera", &RestaurantCompletion::celebrationCamera)
      .Range(-1, 8)
      .Field("confettiPrefab", &RestaurantCompletion::confettiPrefab)
      .Field("confettiPoints", &RestaurantCompletion::confettiPoints)
      .Field("onCelebrate", &RestaurantCompletion::onCelebrate);
}

bool RestaurantCompletion::AllAreasOpen() const {
  const RestaurantManager* manager = restaurant.Get();
  // An empty list has to be refused here, since the loop below would pass it and the restaurant
  // would be won on its first frame in play.
  if (!manager || manager->areas.empty()) return false;
  for (const eng::Ref<Area>& area : manager->areas)
    if (!area || !area->unlocked) return false;
  return true;
}

void RestaurantCompletion::OnCreate() {
  const eng::ParticleEmitter* prefab = confettiPrefab.Get();
  if (!prefab) return;
  confetti_.reserve(confettiPoints.size());
  // A point that is gone is skipped, so confetti_ can be shorter than confettiPoints and the two
  // must not be matched by index.
  for (const eng::Ref<eng::GameObject>& point : confettiPoints)
    if (eng::GameObject* at = point.Get())
      if (eng::ParticleEmitter* copy =
              eng::Instantiate(*prefab, at->transform().position(), at->transform().rotation(), &at->transform()))
        confetti_.emplace_back(copy);
}

void RestaurantCompletion::OnFrame() {
  // The areas are polled, so a last area opened outside play is not lost: the celebration starts
  // on the first later frame that is in play.
  if (completed_ || !AllAreasOpen() || !InPlay()) return;
  // Raised before the event runs, so a handler that reads IsCompleted already gets true, although
  // Win is still celebrationSeconds away.
  completed_ = true;
  for (const eng::Ref<eng::ParticleEmitter>& burst : confetti_)
    if (eng::ParticleEmitter* e = burst.Get()) e->Play();
  eng::Audio::Play(eng::SoundId::Purchase);
  if (celebrationCamera >= 0) MixingCameraController::Instance()->SetCamera(celebrationCamera);
  onCelebrate.Invoke();
  StateTransitionManager::Instance()->SetState(StateTransitionManager::States::Win, celebrationSeconds);
}
