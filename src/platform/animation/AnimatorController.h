// The animator's data: parameters, layers of states with their motions, and transitions.
#pragma once

#include <string>
#include <vector>

#include "platform/DataAsset.h"
#include "platform/Registry.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/animation/HumanoidMotion.h"
#include "platform/animation/HumanoidPose.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  // ("type" is the key that data files reserve for record types, hence "kind".)
  AnimatorParameterType kind = AnimatorParameterType::Float;
  float defaultValue = 0.f;  // bools and triggers: non-zero is set

  static void Describe(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("kind", &AnimatorParameter::kind)
        .Field("default", &AnimatorParameter::defaultValue);
  }
};

enum class AnimatorConditionMode {
  If,        // trigger or bool set
  IfNot,     // bool not set
  Greater,   // number > threshold
  Less,      // number < threshold
  Equals,    // number == threshold (bools: set == (threshold != 0))
  NotEqual,
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;
  int parameterIndex = -1;  // resolved on load

  static void Describe(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

// Fires when every condition holds and, with an exit time, once the source state has played
// that many of its lengths (normalized time, 0.9 = 90 % of one cycle). Triggers named by
// the conditions are consumed. A transition without conditions needs an exit time.
struct AnimatorTransition {
  std::string from = "any";  // a state name, or "any" for every state of the layer
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.f;     // < 0: none
  float duration = 0.25f;    // seconds of cross-fade
  float offset = 0.f;        // normalized start time in the destination
  bool canTransitionToSelf = false;  // "any" transitions only
  int fromIndex = -1;  // resolved on load; -1 = any
  int toIndex = -1;

  static void Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("offset", &AnimatorTransition::offset)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  }
};

struct AnimatorBlendPoint {
  float threshold = 0.f;
  std::string pose;
  HumanoidMotion motion = HumanoidMotion::Rest;  // resolved on load

  static void Describe(TypeBuilder<AnimatorBlendPoint>& t) {
    t.Field("threshold", &AnimatorBlendPoint::threshold).Field("pose", &AnimatorBlendPoint::pose);
  }
};

// A one-dimensional blend between poses on a number parameter; thresholds ascending.
struct AnimatorBlendTree {
  std::string parameter;
  std::vector<AnimatorBlendPoint> points;
  int parameterIndex = -1;  // resolved on load

  static void Describe(TypeBuilder<AnimatorBlendTree>& t) {
    t.Field("parameter", &AnimatorBlendTree::parameter).Field("points", &AnimatorBlendTree::points);
  }
};

// A state plays one motion: a rig pose ("pose"), a blend of rig poses ("blend"), or a
// keyframed clip on the animator's object tree ("clip").
struct AnimatorState {
  enum class Motion { None, Pose, Blend, Clip };

  std::string name;
  std::string pose;
  AnimatorBlendTree blend;
  std::string clip;
  float speed = 1.f;
  bool loop = true;  // pose and blend states; a clip state loops when its clip does
  // Resolved on load.
  Motion motionKind = Motion::None;
  HumanoidMotion motion = HumanoidMotion::Rest;
  const AnimationClip* clipData = nullptr;

  static void Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("pose", &AnimatorState::pose)
        .Field("blend", &AnimatorState::blend)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
  }
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;  // layer 0 always plays at full weight
  std::string defaultState;   // empty: the first state
  HumanoidMask mask = HumanoidMask::FullBody;  // the joints this layer writes
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultStateIndex = 0;  // resolved on load

  static void Describe(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("mask", &AnimatorLayer::mask)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
  }
};

// A shared asset; every Animator that names it keeps its own parameter values and states.
class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  std::vector<AnimationClip> clips;  // clips of clip states, looked up before clipLibrary
  Ref<ClipLibrary> clipLibrary;

  static void Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers)
        .Field("clips", &AnimatorController::clips)
        .Field("clipLibrary", &AnimatorController::clipLibrary);
  }

  void OnEnable() override { Resolve(); }
  // Resolves every name (states, parameters, poses, clips) to an index. Throws DataError
  // naming the asset and the JSON path of the first bad name. Code-made controllers call
  // it once after filling their fields.
  void Resolve();
  bool IsResolved() const { return resolved_; }

  int FindParameter(const std::string& parameterName) const;
  int FindState(int layer, const std::string& stateName) const;
  int FindLayer(const std::string& layerName) const;

 private:
  bool resolved_ = false;
};

}  // namespace eng
