// The order a frame draws the 3D world in, and the depth state of each step: models, floor
// decals, standing world UI, the foreground (the avatar and what it carries) and its
// silhouette.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

// Where a world item (a world canvas's picture or text, a world label, a particle) is drawn.
enum class WorldLayer : uint8_t {
  FloorPicture,  // lying on the floor (pad plates, rings, marks): over the floor, under models
  FloorText,     // text lying on the floor: over every floor picture, so prices stay readable
  Standing,      // upright or camera-facing (signs, icons, bubbles, labels, particles)
  OverModels,    // drawn over every model, the foreground included
};

// The steps of the 3D pass, in drawing order.
enum class SceneStep : uint8_t {
  OpaqueModels,
  BlendedModels,         // translucent models, far to near
  FloorPictures,         // WorldLayer::FloorPicture
  FloorText,             // WorldLayer::FloorText
  Standing,              // WorldLayer::Standing
  ForegroundSilhouette,  // the foreground where models hide it, as one flat tint
  ForegroundModels,      // the foreground itself, over the world UI
  OverModels,            // WorldLayer::OverModels
};

enum class DepthTest : uint8_t { Off, LessEqual, Greater };

// The fixed-function state of a step.
struct SceneStepState {
  SceneStep step;
  DepthTest depthTest;
  bool depthWrite;
  bool blend;
  bool eachPixelOnce;  // a stencil mark keeps overlapping parts from darkening twice
};

// Every step, in drawing order. World UI never writes depth, so the foreground, drawn after
// it with the depth of the models, is hidden only by models (and then shows its silhouette)
// and never by a sign, icon or bubble in front of it.
const std::array<SceneStepState, 8>& SceneSteps();

// The step that draws a world layer.
SceneStep StepOf(WorldLayer layer);

// The layer of a world canvas's graphic from its element-to-world matrix: a canvas lying
// flat (its face within 30 degrees of straight up or down) is on the floor, anything else
// stands. Camera-facing canvases always stand.
WorldLayer WorldCanvasLayer(const glm::mat4& elementToWorld, bool faceCamera, bool isText);

}  // namespace eng
