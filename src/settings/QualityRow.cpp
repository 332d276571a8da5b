// The graphics-quality row of the settings screen.
#include "settings/QualityRow.h"

#include "platform/Registry.h"

// Steps the graphics quality at each press and shows the choice in force. The row keeps no copy:
// it reads QualitySetting::Current() each time, so Choose has to come before Show.
void QualityRow::Describe(eng::TypeBuilder<QualityRow>& t) {
  t.Field("label", &QualityRow::label).Op("NEXT_QUALITY", &QualityRow::NEXT_QUALITY);
}

const char* QualityRow::TextFor(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::Low: return "Quality low";
    case QualityChoice::Medium: return "Quality medium";
    case QualityChoice::High: return "Quality high";
    // Auto shares the final return, which also covers a value outside the enum.
    case QualityChoice::Auto: break;
  }
  return "Quality auto";
}

void QualityRow::OnEnable() { Show(); }

void QualityRow::NEXT_QUALITY() {
  QualitySetting::Choose(QualitySetting::Next(QualitySetting::Current()));
  Show();
}

void QualityRow::Show() {
  if (eng::TextLabel* l = label.Get()) l->SetText(TextFor(QualitySetting::Current()));
}
