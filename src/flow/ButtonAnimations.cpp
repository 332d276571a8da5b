// Shared press, release and idle-pulse settings of the game's buttons.
#include "flow/ButtonAnimations.h"

#include "platform/Registry.h"

// Binds each setting of the asset to a field name equal to its member's name. The nested loopCurve
// brings its own field list from EaseCurve, and scaleWay takes its value names from the EnumInfo
// table in FlowTypes.cpp.
void ButtonAnimations::Describe(eng::TypeBuilder<ButtonAnimations>& t) {
  using B = ButtonAnimations;
  t.Field("animStrength", &B::animStrength)
      .Field("inputAnim", &B::inputAnim)
      .Field("downAnimDuration", &B::downAnimDuration)
      .Field("scaleWay", &B::scaleWay)
      .Field("downEaseType", &B::downEaseType)
      .Field("upAnimDuration", &B::upAnimDuration)
      .Field("upEaseType", &B::upEaseType)
      .Field("loopAnim", &B::loopAnim)
      .Field("loopCurve", &B::loopCurve)
      .Field("duration", &B::duration)
      .Field("interval", &B::interval);
}
