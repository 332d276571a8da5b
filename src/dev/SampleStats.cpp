// The sample scenes' statistics contributor.
#include "dev/SampleStats.h"

#include "dev/SampleButton.h"
#include "dev/SampleMarker.h"
#include "dev/SampleMover.h"
#include "dev/SampleNavWalker.h"
#include "dev/SampleSitter.h"
#include "dev/SampleTriggerPad.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"

namespace {

// Registers one callback with the run statistics that looks up the sample components in the active
// scene and writes figures for those it finds. The scene and the components are looked up afresh
// on every run, so no pointer outlives a scene change. Positions go through one helper that drops
// the height and keeps x and z.
eng::Json GroundPoint(const eng::Component& c) {
  const glm::vec3 p = c.transform().position();
  return {p.x, p.z};
}

}  // namespace

void AddSampleStats() {
  eng::RunStats::AddContributor([](eng::Json& stats) {
    eng::Scene* scene = eng::Scene::Active();
    // Without an active scene no key is written, and a component that is not found leaves its keys
    // out instead of writing zeros, so a reader has to accept absent keys.
    if (!scene) return;
    if (const SampleButton* button = scene->FindObjectOfType<SampleButton>()) stats["sample_clicks"] = button->clicks;
    if (const SampleMarker* marker = scene->FindObjectOfType<SampleMarker>()) stats["sample_marker"] = GroundPoint(*marker);
    if (const SampleTriggerPad* pad = scene->FindObjectOfType<SampleTriggerPad>()) stats["pad_enters"] = pad->enters;
    if (const SampleMover* mover = scene->FindObjectOfType<SampleMover>()) stats["mover_position"] = GroundPoint(*mover);
    if (const SampleNavWalker* walker = scene->FindObjectOfType<SampleNavWalker>()) {
      stats["walker_arrivals"] = walker->arrivals;
      stats["walker_position"] = GroundPoint(*walker);
    }
    if (const SampleSitter* sitter = scene->FindObjectOfType<SampleSitter>()) stats["sitter_sits"] = sitter->sits;
  });
}
