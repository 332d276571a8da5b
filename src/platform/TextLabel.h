// A text label in the UI or in the world: what the game writes, the renderer draws.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/TextAlign.h"

namespace eng {

class TextLabel : public Component {
 public:
  // Setting the same text again costs nothing; a new text never re-bakes glyphs.
  void SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    ++version_;
  }
  const std::string& GetText() const { return text; }
  // Bumped on every change of text, for renderers that cache layout.
  unsigned version() const { return version_; }

  std::string text;
  float fontSize = 36.f;  // in canvas units (reference resolution) or world units x 100
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};
  TextAlign align = TextAlign::Center;
  TextVAlign verticalAlign = TextVAlign::Middle;
  bool bold = false;
  float outlineWidth = 0.f;  // 0: no outline
  glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
  // One line that shrinks to the label's width instead of running past it (a counter that
  // keeps growing); the font size is then the largest it is drawn at.
  bool shrinkToFit = false;
  // Whether the pointer can hit this label (UI events); off so labels over buttons let
  // the press through to the button's image.
  bool raycastTarget = false;

 private:
  unsigned version_ = 0;
};

}  // namespace eng
