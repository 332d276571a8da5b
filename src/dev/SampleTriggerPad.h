// A sample pad that lights up while a tagged collider stands on its trigger volume, bursting on entry.
#pragma once

#include <string>

#include "platform/RegistryFwd.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/render/MeshRenderer.h"

// Heard from the trigger collider on this object: an enter of a collider tagged `acceptTag`
// counts in `enters` and colours `renderer` with `activeColor` (and logs a message); the
// first one on the pad also restarts `burst` (and the emitters below it) from the start of
// its cycle. When the last such collider has left, `idleColor` comes back. Other tags are
// ignored.
class SampleTriggerPad : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SampleTriggerPad>& t);

  std::string acceptTag = "Player";
  eng::Ref<eng::MeshRenderer> renderer;
  eng::Color idleColor{0.55f, 0.6f, 0.7f, 1.f};
  eng::Color activeColor{0.3f, 0.85f, 0.4f, 1.f};
  eng::Ref<eng::ParticleEmitter> burst;  // optional; best authored with playOnAwake off

  int enters = 0;  // accepted enters since creation
  int inside = 0;  // accepted colliders on the pad now

  void OnCreate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
