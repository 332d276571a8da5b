// Opacity and pointer blocking shared by a UI element and everything under it.
#pragma once

#include "platform/Component.h"

namespace eng {

// Groups multiply: an element's drawn alpha is its colour's alpha times the alpha of
// every enabled group on it and its ancestors, up to and including the first group with
// ignoreParentGroups. The same groups decide pointer hits: if one of them has
// blocksRaycasts off, the elements under it are not hit (the pointer passes through to
// what lies beneath). A non-interactable group still catches the pointer, but its
// elements receive no pointer events.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
};

}  // namespace eng
