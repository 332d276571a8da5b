// The sample pad's reaction to trigger contacts.
#include "dev/SampleTriggerPad.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/physics/Collider.h"

// Keeps a count of the accepted colliders on the pad and changes the look only when that count
// leaves zero or returns to it. Enter and exit filter by the same tag, so the count stays paired
// only while a collider keeps its tag and acceptTag does not change.
void SampleTriggerPad::Describe(eng::TypeBuilder<SampleTriggerPad>& t) {
  t.Field("acceptTag", &SampleTriggerPad::acceptTag)
      .Field("renderer", &SampleTriggerPad::renderer)
      .Field("idleColor", &SampleTriggerPad::idleColor)
      .Field("activeColor", &SampleTriggerPad::activeColor)
      .Field("burst", &SampleTriggerPad::burst);
}

void SampleTriggerPad::OnCreate() {
  if (eng::MeshRenderer* r = renderer.Get()) r->SetColor(idleColor);
}

void SampleTriggerPad::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag(acceptTag)) return;
  ++enters;
  // With two colliders stepping on, inside goes 0, 1, 2: only the first lights the pad and starts
  // the burst, while enters counts both.
  if (inside++ == 0) {
    if (eng::MeshRenderer* r = renderer.Get()) r->SetColor(activeColor);
    if (eng::ParticleEmitter* e = burst.Get()) {
      e->Stop(true, false);
      e->Play();
    }
  }
  eng::Log::Message("SampleTriggerPad: " + other.gameObject().GetName() + " stepped on " + gameObject().GetName() +
                    " (" + std::to_string(enters) + ")");
}

void SampleTriggerPad::OnTriggerExit(eng::Collider& other) {
  // The zero check keeps an exit without a counted enter from driving inside to -1, after which
  // the next enter would not light the pad.
  if (!other.CompareTag(acceptTag) || inside == 0) return;
  if (--inside == 0)
    if (eng::MeshRenderer* r = renderer.Get()) r->SetColor(idleColor);
}
