// A text label showing a preference-store value between two fixed texts.
#pragma once

#include <string>

#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"

// Refreshes when enabled, and every frame while updateInUpdate is set.
class LinkLabelWithPreference : public eng::Component {
 public:
  // Note the order differs from LinkLabelWithDataBank::Type.
  enum class Type { Int = 0, Float = 1, String = 2 };

  static void Describe(eng::TypeBuilder<LinkLabelWithPreference>& t);

  Type type = Type::Int;
  std::string before;
  std::string preferenceName;  // the preference-store key to show
  std::string after;
  bool updateInUpdate = false;  // refresh every frame
  eng::Ref<eng::TextLabel> _gui;  // the label on this object, found on creation

  // label <- before + the stored value as text (0, 0 or "" when missing) + after. A type
  // outside the three values leaves the label unchanged.
  void UpdateText();

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  std::string text_;  // reused so an unchanged value costs no allocation
};
