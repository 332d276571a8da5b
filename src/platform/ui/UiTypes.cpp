// Registers the UI components and their enumerations with the data registry.
#include "platform/ui/UiTypes.h"

#include "platform/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace eng {

// Gives the UI enumerations their name tables and binds the UI components' members to the string
// names the registry knows them by. Each table is a function-local static, built on the first call
// and returned by reference, so the reference stays valid for later callers. The specializations
// stand ahead of RegisterUiTypes because C++ wants them declared before any use that would
// instantiate them.
template <>
const std::vector<std::pair<std::string, CanvasRenderMode>>& EnumInfo<CanvasRenderMode>::Values() {
  static const std::vector<std::pair<std::string, CanvasRenderMode>> v{
      {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}, {"WorldSpace", CanvasRenderMode::WorldSpace}};
  return v;
}
template <>
const std::vector<std::pair<std::string, CanvasScaleMode>>& EnumInfo<CanvasScaleMode>::Values() {
  // Nothing ties this table to the enumeration: a new mode needs its own row here, and the
  // compiler does not report a missing one.
  static const std::vector<std::pair<std::string, CanvasScaleMode>> v{
      {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
      {"Expand", CanvasScaleMode::Expand}};
  return v;
}
template <>
const std::vector<std::pair<std::string, ScrollMovementType>>& EnumInfo<ScrollMovementType>::Values() {
  // Each row pairs a name with its enumerator explicitly, so the order of rows need not follow the
  // numeric values.
  static const std::vector<std::pair<std::string, ScrollMovementType>> v{
      {"Unrestricted", ScrollMovementType::Unrestricted},
      {"Elastic", ScrollMovementType::Elastic},
      {"Clamped", ScrollMovementType::Clamped}};
  return v;
}

// Members are bound by pointer, so no component has to exist yet. Renaming a member breaks the
// build here, but changing a string does not.
void RegisterUiTypes(Registry& r) {
  r.Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  // SetEnabled is inherited, so its address has a Component member type; the cast converts it to a
  // Canvas member pointer.
  r.Component<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor)
      .Field("faceCamera", &Canvas::faceCamera)
      .Op("SetEnabled", static_cast<void (Canvas::*)(bool)>(&Component::SetEnabled));
  // UiLayout reads these four fields afresh on each run, so a changed value shows in the next
  // layout without any notification.
  r.Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Op("SetAlpha", &CanvasGroup::SetAlpha);
  // No fields to author: the layout uses just its enabled state and the object's own rectangle.
  r.Component<RectMask>("RectMask");
  r.Component<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
      .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
      .Op("StopMovement", &ScrollRect::StopMovement);
  // CustomJoystick names this type as its base, so it uses background and handle without listing
  // them again in its own Describe.
  r.Component<OnScreenJoystick>("OnScreenJoystick")
      .Field("background", &OnScreenJoystick::background)
      .Field("handle", &OnScreenJoystick::handle)
      .Field("handleRange", &OnScreenJoystick::handleRange)
      .Field("deadZone", &OnScreenJoystick::deadZone)
      .Field("followMoveKeys", &OnScreenJoystick::followMoveKeys);
}

}  // namespace eng
