// A table's bank-note burst: scatters its notes around it, each carrying an equal share.
#include "economy/BoomBillet.h"

#include <glm/glm.hpp>

#include "economy/Billet.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace {

// Creation collects the child notes and hides them. A burst then divides its payout over that
// list, gathers the notes at this object and runs two tweens side by side on each, one growing it
// and one throwing it outwards. The share is handed over when the growth tween completes, not by
// Toggle itself.
constexpr float kNoteScale = 0.45f;
constexpr float kScaleInSeconds = 0.1f;
constexpr float kScatterSeconds = 0.3f;
constexpr float kScatterRadius = 1.77f;

}  // namespace

void BoomBillet::Describe(eng::TypeBuilder<BoomBillet>& t) {
  t.Field("valuePerUnit", &BoomBillet::valuePerUnit).Op("Toggle", &BoomBillet::Toggle);
}

void BoomBillet::OnCreate() {
  billetChild.clear();
  for (eng::Transform* child : transform().children()) billetChild.push_back(&child->gameObject());
  for (const eng::Ref<eng::GameObject>& note : billetChild)
    if (eng::GameObject* n = note.Get()) n->SetActive(false);
}

void BoomBillet::Toggle(float value) {
  if (billetChild.empty()) return;
  // A payout of 100 over 8 notes gives 12.5 each; the empty check above rules out a division by
  // zero.
  valuePerUnit = value / static_cast<float>(billetChild.size());
  const glm::vec3 origin = transform().position();
  eng::Ref<BoomBillet> self = this;
  for (const eng::Ref<eng::GameObject>& note : billetChild) {
    eng::GameObject* n = note.Get();
    if (!n) continue;
    Billet* billet = n->GetComponent<Billet>();
    if (billet) billet->Recall();
    eng::Transform& t = n->transform();
    // Scale and position are reset before activation, so a hidden note does not appear at its
    // previous spot.
    t.SetLocalScale(glm::vec3(0.f));
    t.SetPosition(origin);
    n->SetActive(true);
    eng::Ref<Billet> armed = billet;
    // Either object may be gone 0.1 s later, so both are looked up again; the note is still flying
    // then, as its move takes 0.3 s.
    eng::Tweens::Scale(t, kNoteScale, kScaleInSeconds).OnComplete([self, armed] {
      BoomBillet* burst = self.Get();
      Billet* b = armed.Get();
      if (burst && b) b->Toggle(burst->valuePerUnit, burst->transform().position());
    });
    eng::Tweens::Move(t, origin + eng::Random::insideUnitSphere() * kScatterRadius, kScatterSeconds);
  }
}
