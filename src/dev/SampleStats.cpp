// The sample scene's statistics contributor.
#include "dev/SampleStats.h"

#include "dev/SampleButton.h"
#include "dev/SampleMarker.h"
#include "platform/GameObject.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"

void AddSampleStats() {
  eng::RunStats::AddContributor([](eng::Json& stats) {
    eng::Scene* scene = eng::Scene::Active();
    if (!scene) return;
    if (const SampleButton* button = scene->FindObjectOfType<SampleButton>()) stats["sample_clicks"] = button->clicks;
    if (const SampleMarker* marker = scene->FindObjectOfType<SampleMarker>()) {
      const glm::vec3 p = marker->transform().position();
      stats["sample_marker"] = {p.x, p.z};
    }
  });
}
