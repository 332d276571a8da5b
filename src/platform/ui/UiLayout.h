// The UI layout pass: places every UI element of the visible canvases and lists what to draw.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace eng {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class TextLabel;

// One graphic to draw this frame, in draw order (later items on top). For a screen canvas
// every position is in screen pixels ((0, 0) bottom-left); for a world canvas in world
// units. Pointers stay valid until the end of the frame.
struct UiDrawItem {
  // Exactly one of the two is set; the renderer reads sprite, fill, text and style there.
  const Image* image = nullptr;
  const TextLabel* label = nullptr;
  GameObject* object = nullptr;
  const RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;  // the root (or own-sorting) canvas it is drawn with
  bool worldSpace = false;

  // The element's local space (canvas units, origin at its pivot) to pixels or world.
  glm::mat4 matrix{1.f};
  UiRect localRect;       // the rectangle in local space
  glm::vec3 corners[4];   // lower-left, upper-left, upper-right, lower-right (matrix * localRect)
  // Screen canvases: the screen-aligned box of the corners, which is the rectangle itself
  // when the element is not rotated.
  UiRect pixelRect;
  float rotation = 0.f;   // degrees, counter-clockwise on the screen (about the local z axis)
  // Output units (pixels or world units) per canvas unit along the element's x axis:
  // multiply font sizes and outline widths by it.
  float scale = 1.f;

  // The graphic's colour with its alpha multiplied by the canvas groups' alpha.
  glm::vec4 color{1.f};
  float groupAlpha = 1.f;  // product of the canvas groups' alphas (for outlines and the like)
  // Screen canvases under a RectMask: draw only inside clip (pixels).
  bool clipped = false;
  UiRect clip;

  // Pointer state from the canvas groups (the graphic's own raycastTarget is read live).
  bool blocksRaycasts = true;
  bool interactable = true;
};

// Run it once before the UI event system dispatches (the event system does) and again
// right before drawing (the renderer), so the picture shows this frame's changes. A run
// touches only active objects under visible canvases and allocates nothing once its lists
// have grown to the scene's size. It starts from the enabled canvases (Canvas::Enabled),
// kept in tree order by a copy that is sorted again only when a canvas is enabled or
// disabled or an object is re-parented; the scene is never searched.
class UiLayout {
 public:
  // Lays out every visible canvas of the scene: root screen canvases cover the screen,
  // world canvases with faceCamera turn to the main camera, every element's Transform
  // gets its pivot position, and the draw list is rebuilt.
  void Run(Scene& scene);

  const std::vector<UiDrawItem>& items() const { return items_; }

  // The topmost item under a screen point that the pointer can hit (screen canvases,
  // raycast-target graphics, groups that block, inside its masks), or null.
  const UiDrawItem* Raycast(const glm::vec2& screen) const;

 private:
  struct State {
    float alpha = 1.f;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    UiRect clip;
  };
  // A canvas drawn with its own place in the order: a root canvas, or a nested one with
  // overrideSorting. Worked out once per run.
  struct Group {
    Canvas* canvas = nullptr;
    bool root = false;        // no canvas above it
    bool worldSpace = false;  // its root canvas renders in the world
  };
  void Visit(GameObject& object, const State& inherited, const UiRect& parentRect, const Group& group,
             bool isGroupRoot);
  void Emit(GameObject& object, const RectTransform& rt, const UiRect& local, const Image* image, const TextLabel* label,
            const State& s, const Group& group);
  State InheritedState(const GameObject& object) const;
  // Brings canvases_ up to date: the enabled canvases of scene, in tree order.
  void RefreshCanvasOrder(const Scene& scene);

  std::vector<UiDrawItem> items_;
  std::vector<Canvas*> canvases_;  // enabled canvases of orderScene_, in tree order
  std::vector<Group> groups_;      // this run's root and own-sorting canvases, in draw order
  const Scene* orderScene_ = nullptr;
  uint64_t orderCanvasVersion_ = 0;
  uint64_t orderHierarchyVersion_ = 0;
};

}  // namespace eng
