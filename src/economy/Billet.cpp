// One bank note of a table's payout: spins, waits for the avatar, then flies to it and pays.
#include "economy/Billet.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "economy/MoneyManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/audio/Audio.h"
#include "player/Player.h"

namespace {

// Runs a pickup as two independent parts started in the same frame: a shrink tween that pays when
// it completes, and a flight routine that ends with the coin sound and hides the note. isKeepable
// lets both start and is cleared first, so a note is collected once per arming. On reuse Recall
// has to run before Toggle, since it settles the old pickup and saves an unclaimed share for
// Toggle to add.
constexpr float kSpinDegreesPerSecond = 50.f;
constexpr float kShrinkSeconds = 0.4f;
constexpr float kFlightHeight = 1.5f;
constexpr float kArrivalDistance = 0.2f;
constexpr float kFlightRate = 10.f;  // fraction of the way per second of step time

}  // namespace

void Billet::Describe(eng::TypeBuilder<Billet>& t) {
  t.Field("cashMagnetData", &Billet::cashMagnetData)
      .Field("value", &Billet::value)
      .Field("isKeepable", &Billet::isKeepable)
      .Op("OnReach", &Billet::OnReach);
}

void Billet::Toggle(float v, const glm::vec3& /*initpos*/) {
  StopAllRoutines();
  transform().SetLocalPosition(glm::vec3(0.f));
  isKeepable = true;
  // A note recalled while worth 5 and then armed with 3 is worth 8. Clearing the carry keeps the 5
  // from being added again next time.
  value = v + carry_;
  carry_ = 0.f;
}

void Billet::Recall() {
  // Goes before KillAll, so the payment does not depend on how KillAll ends a running tween.
  if (shrink_.IsActive()) shrink_.Kill(true);  // pays the collected share now
  StopAllRoutines();
  eng::Tweens::KillAll(transform());
  if (isKeepable) {
    carry_ += value;
    value = 0.f;
    isKeepable = false;
  }
}

void Billet::OnFrame() {
  eng::Transform& t = transform();
  const float degrees = kSpinDegreesPerSecond * eng::Time::deltaTime();
  // Multiplying on the right turns the note about its own Y axis, however it is tilted.
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));

  if (!isKeepable) return;
  const UpgradeData* magnet = cashMagnetData.Get();
  if (!magnet) return;
  const float d = glm::distance(Player::Instance()->transform().position(), t.position());
  if (!(d < magnet->currentValue)) return;

  isKeepable = false;
  // The tween gets its own copy, so later changes to value do not alter what is paid.
  const float paid = value;
  shrink_ = eng::Tweens::Scale(t, 0.f, kShrinkSeconds).SetEase(eng::Ease::InQuart).OnComplete([paid] {
    MoneyManager::Instance()->AddMoney(paid);
  });
  StartRoutine(MoveToPlayer());
}

eng::Routine Billet::MoveToPlayer() {
  float step = eng::Time::deltaTime();  // the first step runs at once, with this frame's time
  for (;;) {
    const glm::vec3 target = Player::Instance()->transform().position() + glm::vec3(0.f, kFlightHeight, 0.f);
    const glm::vec3 position = transform().position();
    if (!(glm::distance(position, target) > kArrivalDistance)) break;
    // Covers a fraction of the remaining way: a step of 0.02 s gives 0.2, so a gap of 5 becomes 4,
    // then 3.2 if the avatar stands still. The clamp keeps a step longer than 0.1 s from
    // overshooting.
    transform().SetPosition(glm::mix(position, target, std::clamp(step * kFlightRate, 0.f, 1.f)));
    co_await eng::NextPhysicsStep();
    step = eng::Time::fixedDeltaTime();
  }
  OnReach();
}

void Billet::OnReach() {
  eng::Audio::Play(eng::SoundId::Coin);
  gameObject().SetActive(false);
  transform().SetLocalPosition(glm::vec3(0.f));
}
