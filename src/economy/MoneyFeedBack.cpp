// Floating cash popups with a coin burst, from a small pool made on creation.
#include "economy/MoneyFeedBack.h"

#include <cmath>
#include <string>

#include "core/UnitConversion.h"
#include "platform/Registry.h"
#include "platform/Templates.h"

namespace {

// The popup's text: the amount in whole units, truncated toward zero as the money counter
// counts them (so popups add up to what the counter moved), in the short cash notation with
// a unit suffix from a thousand up ("87", "1.5K", "2.5M").
std::string PopupText(float cash) { return UnitConversion::CashUnit(std::trunc(cash), false); }

}  // namespace

void MoneyFeedBack::Describe(eng::TypeBuilder<MoneyFeedBack>& t) {
  t.Field("cashGain", &MoneyFeedBack::cashGain)
      .Field("coinFX", &MoneyFeedBack::coinFX)
      .Field("poolCount", &MoneyFeedBack::poolCount)
      .Range(1, 1000)
      .Field("worldSpace", &MoneyFeedBack::worldSpace)
      .Op("ShowFeedback", &MoneyFeedBack::ShowFeedback)
      .Op("GrowFeedback", &MoneyFeedBack::GrowFeedback);
}

void MoneyFeedBack::OnCreate() {
  if (const eng::GameObject* original = cashGain.Get()) {
    for (int i = 0; i < poolCount; ++i) {
      eng::GameObject* popup =
          eng::Instantiate(*original, transform().position(), transform().rotation(), &transform());
      if (!popup) continue;
      popup->SetActive(false);
      cashGainGOs.push_back(popup);
      cashGainAnimators.push_back(popup->GetComponentInChildren<eng::ClipPlayer>(true));
      cashGainTransforms.push_back(&popup->transform());
      cashGainTexts.push_back(popup->GetComponentInChildren<eng::TextLabel>(true));
    }
  }
  launches_.assign(cashGainGOs.size(), 0u);
  coinFX_main = coinFX;
  if (eng::ParticleEmitter* fx = coinFX_main.Get())
    fx->SetSimulationSpace(worldSpace ? eng::SimulationSpace::World : eng::SimulationSpace::Local);
}

void MoneyFeedBack::ShowFeedback(float cash) {
  const int count = static_cast<int>(cashGainGOs.size());
  if (count == 0) return;
  if (cashGainsIndex < 0 || cashGainsIndex >= count) cashGainsIndex = 0;
  const int index = cashGainsIndex;
  if (eng::GameObject* popup = cashGainGOs[index].Get()) {
    popup->SetActive(true);
    if (eng::TextLabel* label = cashGainTexts[index].Get()) label->SetText(PopupText(cash));
  }
  Launch(index);
  shownLast_ = index;
  cashGainsIndex = index + 1 >= count ? 0 : index + 1;
}

void MoneyFeedBack::GrowFeedback(float cash) {
  eng::GameObject* popup = shownLast_ >= 0 && shownLast_ < static_cast<int>(cashGainGOs.size())
                               ? cashGainGOs[shownLast_].Get()
                               : nullptr;
  if (!popup || !popup->activeSelf()) {
    ShowFeedback(cash);
    return;
  }
  if (eng::TextLabel* label = cashGainTexts[shownLast_].Get()) label->SetText(PopupText(cash));
  const eng::ClipPlayer* anim = cashGainAnimators[shownLast_].Get();
  if (!anim || !anim->IsPlaying() || anim->CurrentTime() >= kGrowReplaySeconds) {
    Launch(shownLast_);
  } else if (worldSpace) {
    ++launches_[shownLast_];  // the hide already waiting gives way to a new one from now
    StartRoutine(ResetParent(shownLast_));
  }
}

void MoneyFeedBack::Launch(int index) {
  if (eng::GameObject* popup = cashGainGOs[index].Get()) {
    if (worldSpace) {
      popup->transform().SetPosition(transform().position());
      popup->transform().SetParent(nullptr, true);
      ++launches_[index];
      StartRoutine(ResetParent(index));
    }
    if (eng::ClipPlayer* anim = cashGainAnimators[index].Get()) anim->Play();
  }
  if (eng::ParticleEmitter* fx = coinFX.Get()) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
}

eng::Routine MoneyFeedBack::ResetParent(int index) {
  const bool known = index >= 0 && index < static_cast<int>(launches_.size());
  const unsigned launch = known ? launches_[index] : 0u;
  co_await eng::WaitSeconds(delay);
  // A later launch or hold of the same popup has its own hide.
  if (known && launches_[index] != launch) co_return;
  if (index >= 0 && index < static_cast<int>(cashGainGOs.size()))
    if (eng::GameObject* popup = cashGainGOs[index].Get()) popup->SetActive(false);
  if (eng::ParticleEmitter* fx = coinFX.Get())
    if (!fx->HasLiveParticles(true)) fx->gameObject().SetActive(false);
}
