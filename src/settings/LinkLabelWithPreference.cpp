// A text label bound to a preference-store key.
#include "settings/LinkLabelWithPreference.h"

#include "core/FloatText.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

namespace eng {
// Writes a stored preference, framed by two fixed texts, into the label on the same object.
// OnCreate finds the label, and UpdateText does the work for the enable, per-frame and
// "UpdateText" operation paths. It reads the store afresh each time, so nothing has to announce a
// change.
template <>
const std::vector<std::pair<std::string, LinkLabelWithPreference::Type>>&
EnumInfo<LinkLabelWithPreference::Type>::Values() {
  static const std::vector<std::pair<std::string, LinkLabelWithPreference::Type>> v{
      {"Int", LinkLabelWithPreference::Type::Int},
      {"Float", LinkLabelWithPreference::Type::Float},
      {"String", LinkLabelWithPreference::Type::String}};
  return v;
}
}  // namespace eng

void LinkLabelWithPreference::Describe(eng::TypeBuilder<LinkLabelWithPreference>& t) {
  t.Field("type", &LinkLabelWithPreference::type)
      .Field("before", &LinkLabelWithPreference::before)
      .Field("preferenceName", &LinkLabelWithPreference::preferenceName)
      .Field("after", &LinkLabelWithPreference::after)
      .Field("updateInUpdate", &LinkLabelWithPreference::updateInUpdate)
      .Op("UpdateText", &LinkLabelWithPreference::UpdateText);
}

// UpdateText writes nowhere until this has run.
void LinkLabelWithPreference::OnCreate() { _gui = gameObject().GetComponent<eng::TextLabel>(); }

void LinkLabelWithPreference::OnEnable() { UpdateText(); }

void LinkLabelWithPreference::OnFrame() {
  if (updateInUpdate) UpdateText();
}

void LinkLabelWithPreference::UpdateText() {
  const eng::Prefs& prefs = eng::Prefs::Main();
  // assign replaces last time's text but keeps the buffer. With before "Level ", a stored 3 and
  // after "!", the label gets "Level 3!".
  text_.assign(before);
  switch (type) {
    case Type::Int:
      text_ += std::to_string(prefs.GetInt(preferenceName, 0));
      break;
    case Type::Float:
      text_ += FloatToText(prefs.GetFloat(preferenceName, 0.f));
      break;
    case Type::String:
      text_ += prefs.GetString(preferenceName, "");
      break;
    default:
      // Leaves before the label is touched; text_ then holds only the before text.
      return;
  }
  text_ += after;
  if (eng::TextLabel* label = _gui.Get()) label->SetText(text_);
}
