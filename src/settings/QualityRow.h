// The settings screen's graphics-quality row: one button that steps through the choices.
#pragma once

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/TextLabel.h"
#include "settings/QualitySetting.h"

// The label reads "Quality auto", "Quality high", "Quality medium" or "Quality low" for the
// choice in force. NEXT_QUALITY steps auto, high, medium, low and back to auto; each press
// is stored in the preferences and applied at once.
class QualityRow : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<QualityRow>& t);

  eng::Ref<eng::TextLabel> label;

  static const char* TextFor(QualityChoice choice);

  void NEXT_QUALITY();

  void OnEnable() override;

 private:
  void Show();
};
