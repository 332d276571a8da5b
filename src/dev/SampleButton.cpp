// The sample button's pressed look, colour cycle and click count.
#include "dev/SampleButton.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"

// Gives an image button a pressed look and a click counter. Pointer down, up and exit go through
// SetPressed, which redraws only on a change. ApplyLook derives colour and scale from the base
// values that OnCreate stored, so OnCreate has to run first.
void SampleButton::Describe(eng::TypeBuilder<SampleButton>& t) {
  t.Field("colors", &SampleButton::colors)
      .Field("pressedShade", &SampleButton::pressedShade)
      .Field("pressedScale", &SampleButton::pressedScale)
      .Field("clickCount", &SampleButton::clickCount)
      .Field("clicks", &SampleButton::clicks);
}

void SampleButton::OnCreate() {
  image_ = gameObject().GetComponent<eng::Image>();
  if (eng::Image* image = image_.Get()) baseColor_ = image->color;
  baseScale_ = transform().localScale();
  if (IntData* count = clickCount.Get()) count->SetValue(clicks);
}

void SampleButton::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  ApplyLook();
}

void SampleButton::ApplyLook() {
  if (eng::Image* image = image_.Get()) {
    const float shade = pressed_ ? pressedShade : 1.f;
    // The shade multiplies the base colour, not the current one, so repeated presses don't darken
    // it further. Alpha is left alone.
    image->SetColor(glm::vec4(glm::vec3(baseColor_) * shade, baseColor_.a));
  }
  transform().SetLocalScale(pressed_ ? baseScale_ * pressedScale : baseScale_);
}

void SampleButton::OnPointerDown(eng::PointerEventData&) { SetPressed(true); }
void SampleButton::OnPointerUp(eng::PointerEventData&) { SetPressed(false); }
// Sliding off the button while holding it restores the look without waiting for the release.
void SampleButton::OnPointerExit(eng::PointerEventData&) { SetPressed(false); }

void SampleButton::OnPointerClick(eng::PointerEventData&) {
  ++clicks;
  if (!colors.empty()) {
    // clicks is already raised here: counting from 0, the first click takes index 0, and with
    // three colours the fourth is back at 0.
    baseColor_ = colors[static_cast<size_t>(clicks - 1) % colors.size()];
    ApplyLook();
  }
  if (IntData* count = clickCount.Get()) count->SetValue(clicks);
}
