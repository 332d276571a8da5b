// The easing names data files use ("Linear", "OutQuad", ...) for fields of type eng::Ease.
#include "platform/Easing.h"
#include "platform/Registry.h"

// Gives data files a name for every easing curve, as the Ease specialisation of EnumInfo. The
// table is built on the first call and the same one is returned by reference from then on.
template <>
const std::vector<std::pair<std::string, eng::Ease>>& eng::EnumInfo<eng::Ease>::Values() {
  using E = eng::Ease;
  // The pairs are written by hand: a curve added to Ease has no name here until its pair is added,
  // and changing a string changes what data files have to say.
  static const std::vector<std::pair<std::string, E>> v{
      {"Linear", E::Linear},         {"InSine", E::InSine},         {"OutSine", E::OutSine},
      {"InOutSine", E::InOutSine},   {"InQuad", E::InQuad},         {"OutQuad", E::OutQuad},
      {"InOutQuad", E::InOutQuad},   {"InCubic", E::InCubic},       {"OutCubic", E::OutCubic},
      {"InOutCubic", E::InOutCubic}, {"InQuart", E::InQuart},       {"OutQuart", E::OutQuart},
      {"InOutQuart", E::InOutQuart}, {"InQuint", E::InQuint},       {"OutQuint", E::OutQuint},
      {"InOutQuint", E::InOutQuint}, {"InExpo", E::InExpo},         {"OutExpo", E::OutExpo},
      {"InOutExpo", E::InOutExpo},   {"InCirc", E::InCirc},         {"OutCirc", E::OutCirc},
      {"InOutCirc", E::InOutCirc},   {"InBack", E::InBack},         {"OutBack", E::OutBack},
      {"InOutBack", E::InOutBack},   {"InElastic", E::InElastic},   {"OutElastic", E::OutElastic},
      {"InOutElastic", E::InOutElastic}, {"InBounce", E::InBounce}, {"OutBounce", E::OutBounce},
      {"InOutBounce", E::InOutBounce}};
  return v;
}
