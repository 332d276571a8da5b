// A pay pad of a locked area: drains money into the area's price while the avatar stands on it.
#include "economy/AreaUnlocker.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "core/DataProvider.h"
#include "economy/Area.h"
#include "platform/Analytics.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Audio.h"
#include "player/Player.h"

namespace {

// Turns trigger contacts into payments and shows the pad's lock state. An enter resets the amount;
// each stay grows it, takes it from the money and hands it to the area, which calls Acquired on
// its pads once the price is met. Apart from paying, the frame update pops the lock visual in and
// out by the avatar's distance and advances the timer that spaces the cash sound.
constexpr float kLockPopSeconds = 0.2f;
// The paying sound repeats at most this often while money flows.
constexpr float kCashSoundInterval = 0.1f;

bool IsPlayer(const eng::Collider& other) { return other.CompareTag("Player"); }

}  // namespace

void AreaUnlocker::Describe(eng::TypeBuilder<AreaUnlocker>& t) {
  t.Field("moneyData", &AreaUnlocker::moneyData)
      .Field("playerDetector", &AreaUnlocker::playerDetector)
      .Field("text", &AreaUnlocker::text)
      .Field("unlockFXs", &AreaUnlocker::unlockFXs)
      .Field("unlockedGO", &AreaUnlocker::unlockedGO)
      .Field("lockedGO", &AreaUnlocker::lockedGO)
      .Field("visualLock", &AreaUnlocker::visualLock)
      .Field("decrementValue", &AreaUnlocker::decrementValue)
      .Field("onPlayerFront", &AreaUnlocker::onPlayerFront)
      .Field("detectionRadius", &AreaUnlocker::detectionRadius)
      .Op("SetLockState", &AreaUnlocker::SetLockState)
      .Op("Acquired", &AreaUnlocker::Acquired);
}

void AreaUnlocker::OnCreate() { playerDetector = gameObject().GetComponentInChildren<eng::Collider>(); }

void AreaUnlocker::Init(Area* a) {
  area = a;
  if (!a) return;
  // The listener holds the label's reference instead of the pad, and tests it on each call, so it
  // does nothing once the label no longer resolves.
  eng::Ref<eng::TextLabel> label = text;
  a->onPriceRemainingChanged.AddListener([label](const int& remaining) {
    if (eng::TextLabel* l = label.Get()) l->SetText(std::to_string(remaining));
  });
}

void AreaUnlocker::SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active) {
  for (const eng::Ref<eng::GameObject>& o : objects)
    if (eng::GameObject* go = o.Get()) go->SetActive(active);
}

void AreaUnlocker::SetDetectorEnabled(bool enabled) {
  // A pad under its area is set up by the area's creation before its own creation ran.
  if (!playerDetector) playerDetector = gameObject().GetComponentInChildren<eng::Collider>(true);
  if (eng::Collider* c = playerDetector.Get()) c->SetEnabled(enabled);
}

void AreaUnlocker::SetLockState(bool isLock) {
  if (isLock) {
    // Locking only hides unlockedGO. It does not enable the trigger volume or show lockedGO again,
    // so it cannot turn an opened pad back into a working locked one.
    SetAllActive(unlockedGO, false);
    return;
  }
  SetDetectorEnabled(false);
  SetAllActive(unlockedGO, true);
  SetAllActive(lockedGO, false);
}

// Reached through Area::SpendMoneyToUnlock, so for the paying pad it runs inside its own
// OnTriggerStay. Pads of the same area that took no payment are switched here too.
void AreaUnlocker::Acquired(bool discret) {
  SetDetectorEnabled(false);
  if (!discret) {
    for (const eng::Ref<eng::ParticleEmitter>& fx : unlockFXs)
      if (eng::ParticleEmitter* e = fx.Get()) e->Play();
    const int id = area ? area->ID : 0;
    eng::Analytics::DesignEvent(kUnlockEventPrefix + std::to_string(id), 0.f);
  }
  SetAllActive(unlockedGO, true);
  SetAllActive(lockedGO, false);
}

void AreaUnlocker::PopIn(eng::GameObject& lock) {
  // Ends a shrink still running, so that two tweens do not drive the scale at once.
  eng::Tweens::KillAll(lock.transform());
  lock.SetActive(true);
  hasOpenAnimed = true;
  lock.transform().SetLocalScale(glm::vec3(0.f));
  eng::Ref<AreaUnlocker> self = this;
  eng::Tweens::Scale(lock.transform(), 1.f, kLockPopSeconds).OnComplete([self] {
    // Cleared only when the growth completes: after an earlier pop-out, an avatar that leaves
    // within these 0.2 s sees the lock finish growing before it shrinks.
    if (AreaUnlocker* pad = self.Get()) pad->hasCloseAnimed = false;
  });
}

void AreaUnlocker::PopOut(eng::GameObject& lock) {
  hasCloseAnimed = true;
  eng::Tweens::KillAll(lock.transform());
  eng::Ref<eng::GameObject> target = &lock;
  eng::Tweens::Scale(lock.transform(), 0.f, kLockPopSeconds).OnComplete([target] {
    if (eng::GameObject* go = target.Get()) go->SetActive(false);
  });
  // Cleared at once, unlike the other flag, so an avatar that comes back during the shrink gets
  // the pop-in on the next frame.
  hasOpenAnimed = false;
}

void AreaUnlocker::OnFrame() {
  sinceCashSound_ += eng::Time::deltaTime();
  eng::GameObject* lock = visualLock.Get();
  if (!lock) return;
  const float d = glm::distance(Player::Instance()->transform().position(), transform().position());
  if (d < detectionRadius) {
    if (!hasOpenAnimed) PopIn(*lock);
  } else if (!hasCloseAnimed) {
    // Both flags start false, so a pad that begins out of range shrinks its lock away once and
    // then rests.
    PopOut(*lock);
  }
}

void AreaUnlocker::OnTriggerEnter(eng::Collider& other) {
  if (!IsPlayer(other) || !area || area->unlocked) return;
  decrementValue = kStartDecrement;
}

void AreaUnlocker::OnTriggerStay(eng::Collider& other) {
  Area* a = area.Get();
  MoneyData* money = moneyData.Get();
  if (!IsPlayer(other) || !a || a->unlocked || !money) return;
  if (!DataProvider<float>::HasValue(money->GetName())) return;
  const float held = money->Value();
  // The negated test also stops a NaN balance, which a plain "held <= 0" would let through.
  if (!(held > 0.f)) return;

  onPlayerFront.Invoke();
  // Growth is compound: with a step of 0.02 s, 0.7 becomes 0.714, then about 0.728. Until the
  // amount reaches 1 it truncates to 0, so the first steps of a visit take nothing.
  decrementValue += eng::Time::deltaTime() * decrementValue;
  // Never more than the money held, nor more than the price still to pay: the excess of
  // the completing step would otherwise be taken and lost.
  const float limit = std::min(held, static_cast<float>(std::max(a->priceRemaining, 0)));
  // The limited amount is kept, so the next step grows from it. With 12.5 held and 3 still to pay,
  // an amount of 8 becomes 3.
  decrementValue = std::clamp(decrementValue, 0.f, limit);
  // The same truncation as in SpendMoneyToUnlock, so money and price fall by the same whole
  // number: 2.9 takes 2 from each. A change to one rounding has to be made in the other.
  const int taken = static_cast<int>(decrementValue);
  money->SetValue(held - static_cast<float>(taken));
  if (taken > 0 && sinceCashSound_ >= kCashSoundInterval) {
    eng::Audio::Play(eng::SoundId::CashIn);
    sinceCashSound_ = 0.f;
  }
  // Comes last because it may open the area, which disables this pad's trigger volume through
  // Acquired.
  a->SpendMoneyToUnlock(decrementValue);
}
