// Floating cash popups with a coin burst, from a small pool made on creation.
#include "economy/MoneyFeedBack.h"

#include "core/UnitConversion.h"
#include "platform/Templates.h"

void MoneyFeedBack::Describe(eng::TypeBuilder<MoneyFeedBack>& t) {
  t.Field("cashGain", &MoneyFeedBack::cashGain)
      .Field("coinFX", &MoneyFeedBack::coinFX)
      .Field("poolCount", &MoneyFeedBack::poolCount)
      .Field("worldSpace", &MoneyFeedBack::worldSpace)
      .Op("ShowFeedback", &MoneyFeedBack::ShowFeedback);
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
  coinFX_main = coinFX;
  if (eng::ParticleEmitter* fx = coinFX_main.Get())
    fx->SetSimulationSpace(worldSpace ? eng::SimulationSpace::World : eng::SimulationSpace::Local);
}

void MoneyFeedBack::ShowFeedback(float cash) {
  const int count = static_cast<int>(cashGainGOs.size());
  if (count == 0) return;
  if (cashGainsIndex < 0 || cashGainsIndex >= count) cashGainsIndex = 0;
  const int index = cashGainsIndex;
  eng::GameObject* popup = cashGainGOs[index].Get();
  if (popup) {
    popup->SetActive(true);
    if (eng::TextLabel* label = cashGainTexts[index].Get()) label->SetText(UnitConversion::CashUnit(cash, false));
    if (worldSpace) {
      popup->transform().SetPosition(transform().position());
      popup->transform().SetParent(nullptr, true);
      StartRoutine(ResetParent(index));
    }
    if (eng::ClipPlayer* anim = cashGainAnimators[index].Get()) anim->Play();
  }
  if (eng::ParticleEmitter* fx = coinFX.Get()) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
  cashGainsIndex = index + 1 >= count ? 0 : index + 1;
}

eng::Routine MoneyFeedBack::ResetParent(int index) {
  co_await eng::WaitSeconds(delay);
  if (index >= 0 && index < static_cast<int>(cashGainGOs.size()))
    if (eng::GameObject* popup = cashGainGOs[index].Get()) popup->SetActive(false);
  if (eng::ParticleEmitter* fx = coinFX.Get())
    if (!fx->HasLiveParticles(true)) fx->gameObject().SetActive(false);
}
