// Registers the engine's own component types with the data registry.
#include "platform/Image.h"
#include "platform/Registry.h"
#include "platform/TextLabel.h"

namespace eng {

// Describes the engine's own types to the data registry. Three EnumInfo specialisations list the
// names for alignment and fill values, and RegisterEngineTypes ties names to the members of
// GameObject, TextLabel and Image. The specialisations come first because C++ wants them declared
// before anything that would instantiate them.
template <>
const std::vector<std::pair<std::string, TextAlign>>& EnumInfo<TextAlign>::Values() {
  static const std::vector<std::pair<std::string, TextAlign>> v{
      {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
  return v;
}
// The centre value is called Middle here but Center in TextAlign, so the two sets of names are not
// interchangeable.
template <>
const std::vector<std::pair<std::string, TextVAlign>>& EnumInfo<TextVAlign>::Values() {
  static const std::vector<std::pair<std::string, TextVAlign>> v{
      {"Top", TextVAlign::Top}, {"Middle", TextVAlign::Middle}, {"Bottom", TextVAlign::Bottom}};
  return v;
}
template <>
const std::vector<std::pair<std::string, FillMethod>>& EnumInfo<FillMethod>::Values() {
  static const std::vector<std::pair<std::string, FillMethod>> v{{"None", FillMethod::None},
                                                                 {"Horizontal", FillMethod::Horizontal},
                                                                 {"Vertical", FillMethod::Vertical},
                                                                 {"Radial360", FillMethod::Radial360}};
  return v;
}

void RegisterEngineTypes(Registry& r) {
  // GameObject is not a Component, so it goes in as a builtin with its own kind and offers just
  // one operation.
  r.Builtin<GameObject>("GameObject", TypeInfo::Kind::GameObject).Op("SetActive", &GameObject::SetActive);
  r.Component<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("fontSize", &TextLabel::fontSize)
      .Range(0, 1000)
      .Field("color", &TextLabel::color)
      .Field("align", &TextLabel::align)
      .Field("verticalAlign", &TextLabel::verticalAlign)
      .Field("bold", &TextLabel::bold)
      .Field("outlineWidth", &TextLabel::outlineWidth)
      .Field("outlineColor", &TextLabel::outlineColor)
      .Field("shrinkToFit", &TextLabel::shrinkToFit)
      .Field("raycastTarget", &TextLabel::raycastTarget)
      .Op("SetText", &TextLabel::SetText);
  // The fillAmount field names the member itself, while the SetFillAmount operation clamps, so 1.5
  // is stored as 1. The sprite has a field but no operation.
  r.Component<Image>("Image")
      .Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Op("SetColor", &Image::SetColor)
      .Op("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
