// A UI image: a colour, an optional sprite and a fill (radial rings, bars).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};
  // Name of a sprite drawn by code at start-up ("burger", "broccoli", "note", "lock",
  // "arrow", "gear", "circle", "ring", "rounded", "joystick_base", "joystick_handle",
  // "speaker", "speaker_off", "vibrate"); empty: a plain rectangle.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.f;  // 0..1
  // Whether the pointer can hit this image (UI events).
  bool raycastTarget = true;

  void SetColor(const glm::vec4& c) { color = c; }
  void SetSprite(const std::string& s) { sprite = s; }
  void SetFillAmount(float f) { fillAmount = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
};

}  // namespace eng
