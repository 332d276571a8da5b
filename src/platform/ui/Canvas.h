// A UI canvas: the root of a tree of UI elements, drawn on the screen or placed in the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
// ScaleWithScreenSize blends the width and height ratios to the reference resolution;
// Expand takes the smaller ratio, so the canvas is never smaller than the reference in
// either direction and whatever fits the reference fits every screen (panels, dialogs).
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

// Needs a RectTransform on the same object (it adds one if there is none). A root canvas in screen space covers the
// screen: its rectangle is the screen size divided by scaleFactor(), centred, and its
// Transform is placed by the layout (pixels). A world canvas keeps its authored Transform
// (a 0.01 scale makes one canvas unit a centimetre) and its RectTransform's sizeDelta.
// A canvas under another canvas is laid out as an element of it; with overrideSorting it
// gets its own place in the draw order.
//
// Disabling the component hides the canvas and its elements and takes them out of pointer
// hits (the objects stay active).
class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Root canvases draw in increasing order (later on top); equal orders keep tree order.
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only

  // Screen canvases: how canvas units relate to pixels.
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.f, 1920.f};
  // 0 follows the width, 1 the height; in between blends the two in log space.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.f;  // ConstantPixelSize

  // World canvases: the layout turns the canvas to face the main camera each frame.
  bool faceCamera = false;

  // Pixels per canvas unit of a root screen canvas at the current screen size (the root
  // canvas's value for nested ones; 1 for world canvases).
  float scaleFactor() const;
  // The scale for a screen size, as the screen canvases use it.
  static float ScaleForScreen(const glm::vec2& screen, const glm::vec2& reference, float match);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  bool isWorldSpace() const;
  // Draws this frame: enabled and active, with every canvas above it enabled.
  bool IsShown() const;

  // Places a root screen canvas over the screen (its Transform and RectTransform); a
  // world canvas keeps its authored placement.
  void ApplyRootLayout();

  // Every canvas between its enable and disable hooks (of any scene), in no particular
  // order: what the layout pass starts from instead of walking the scene.
  static const std::vector<Canvas*>& Enabled();
  // Changes whenever a canvas joins or leaves Enabled().
  static uint64_t EnabledVersion();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

 private:
  size_t enabledIndex_ = SIZE_MAX;  // place in Enabled()
};

}  // namespace eng
