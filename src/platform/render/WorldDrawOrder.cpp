// The drawing order of the 3D pass and the classification of world canvases into layers.
#include "platform/render/WorldDrawOrder.h"

#include <cmath>

namespace eng {

// Fixes the state of the 3D pass and sorts world canvases into it: WorldCanvasLayer picks a layer
// from a canvas's tilt, and StepOf maps that layer to the step that draws it. The table is built
// once and shared by reference, its rows in the same order as the SceneStep values.
const std::array<SceneStepState, 8>& SceneSteps() {
  static const std::array<SceneStepState, 8> steps{{
      {SceneStep::OpaqueModels, DepthTest::LessEqual, true, false, false},
      {SceneStep::BlendedModels, DepthTest::LessEqual, false, true, false},
      {SceneStep::FloorPictures, DepthTest::LessEqual, false, true, false},
      {SceneStep::FloorText, DepthTest::LessEqual, false, true, false},
      {SceneStep::Standing, DepthTest::LessEqual, false, true, false},
      {SceneStep::ForegroundSilhouette, DepthTest::Greater, false, true, true},
      {SceneStep::ForegroundModels, DepthTest::LessEqual, true, false, false},
      {SceneStep::OverModels, DepthTest::Off, false, true, false},
  }};
  return steps;
}

SceneStep StepOf(WorldLayer layer) {
  switch (layer) {
    case WorldLayer::FloorPicture: return SceneStep::FloorPictures;
    case WorldLayer::FloorText: return SceneStep::FloorText;
    case WorldLayer::Standing: return SceneStep::Standing;
    case WorldLayer::OverModels: return SceneStep::OverModels;
  }
  // Reached only by a value outside the four enumerators.
  return SceneStep::Standing;
}

WorldLayer WorldCanvasLayer(const glm::mat4& elementToWorld, bool faceCamera, bool isText) {
  if (faceCamera) return WorldLayer::Standing;
  // Columns 0 and 1 are the element's X and Y axes in the world, so their cross product is
  // perpendicular to its face.
  const glm::vec3 normal = glm::cross(glm::vec3(elementToWorld[0]), glm::vec3(elementToWorld[1]));
  const float length = glm::length(normal);
  // An axis scaled to zero leaves no face direction to measure.
  if (length <= 1e-12f) return WorldLayer::Standing;
  // Dividing by length removes the canvas's scale, and abs accepts face up or down. The limit is
  // about 0.866: a 20 degree tilt gives 0.94 and is flat, 45 degrees gives 0.71 and stands.
  const bool flat = std::abs(normal.y) / length >= std::cos(glm::radians(30.f));
  if (!flat) return WorldLayer::Standing;
  return isText ? WorldLayer::FloorText : WorldLayer::FloorPicture;
}

}  // namespace eng
