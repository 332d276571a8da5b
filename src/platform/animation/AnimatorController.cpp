// Resolving an animator controller's names into indices, with data errors for bad ones.
#include "platform/animation/AnimatorController.h"

#include "platform/DataError.h"
#include "platform/Registry.h"
#include "platform/animation/AnimationTypes.h"

namespace eng {
namespace {

// Turns the names written in a controller's data into the indices and pointers that states, blends
// and transitions are run by, and rejects data that does not fit together. Resolve checks the
// parameters first, then takes the layers one at a time, a layer's states before its default state
// and transitions, because those look states up through FindState. The first problem throws a
// DataError and ends the pass, so the layers after it keep whatever they held before. Changing
// names or the order of parameters or states afterwards makes the stored indices stale until
// Resolve runs again.
bool ParseMotion(const std::string& name, HumanoidMotion& out) {
  for (const auto& [n, v] : EnumInfo<HumanoidMotion>::Values())
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

// Each name comes with a leading space and quotes, so the list can be appended straight after
// "expected one of".
std::string MotionNames() {
  std::string s;
  for (const auto& [n, v] : EnumInfo<HumanoidMotion>::Values()) s += " \"" + n + "\"";
  return s;
}

}  // namespace

// The result is a position in parameters, or -1. Comparison is exact, and Resolve rules out
// duplicates.
int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// A layer out of range gives -1, the same answer as an unknown state.
int AnimatorController::FindState(int layer, const std::string& stateName) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Resolve does not check layer names for duplicates; the first match wins.
int AnimatorController::FindLayer(const std::string& layerName) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

void AnimatorController::Resolve() {
  const std::string where = "animator controller \"" + GetName() + "\"";
  // Throws every time, so the code after a failed check can use the index without testing it
  // again.
  auto fail = [&](const std::string& path, const std::string& what) { throw DataError(where, path, what); };

  for (AnimationClip& c : clips) c.Prepare();
  for (size_t p = 0; p < parameters.size(); ++p) {
    if (parameters[p].name.empty()) fail("/parameters/" + std::to_string(p) + "/name", "a parameter needs a name");
    // Comparing with earlier entries only puts the error on the second of two equal names.
    for (size_t q = 0; q < p; ++q)
      if (parameters[q].name == parameters[p].name)
        fail("/parameters/" + std::to_string(p) + "/name", "two parameters are named \"" + parameters[p].name + "\"");
  }
  // Shared check for parameters that must hold a number: a Bool or Trigger is refused even though
  // the name exists.
  auto numberParameter = [&](const std::string& name, const std::string& path) {
    const int i = FindParameter(name);
    if (i < 0) fail(path, "no parameter named \"" + name + "\"");
    const AnimatorParameterType type = parameters[static_cast<size_t>(i)].kind;
    if (type != AnimatorParameterType::Float && type != AnimatorParameterType::Int)
      fail(path, "parameter \"" + name + "\" is not a number");
    return i;
  };

  if (layers.empty()) fail("/layers", "a controller needs at least one layer");
  for (size_t l = 0; l < layers.size(); ++l) {
    AnimatorLayer& layer = layers[l];
    const std::string lp = "/layers/" + std::to_string(l);
    if (layer.states.empty()) fail(lp + "/states", "a layer needs at least one state");
    for (size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& st = layer.states[s];
      const std::string sp = lp + "/states/" + std::to_string(s);
      if (st.name.empty()) fail(sp + "/name", "a state needs a name");
      // FindState returns the first match, so another index means the name is already taken. With
      // states Idle, Run, Idle, s = 2 finds 0 and fails.
      if (FindState(static_cast<int>(l), st.name) != static_cast<int>(s))
        fail(sp + "/name", "two states of the layer are named \"" + st.name + "\"");
      // Zero motions is allowed and leaves the state at Motion::None; only two or more are an
      // error.
      const int kinds = (st.pose.empty() ? 0 : 1) + (st.blend.points.empty() ? 0 : 1) + (st.clip.empty() ? 0 : 1);
      if (kinds > 1) fail(sp, "a state plays one of \"pose\", \"blend\" or \"clip\"");
      // Cleared first so that a repeated Resolve does not keep the motion of earlier data.
      st.motionKind = AnimatorState::Motion::None;
      st.clipData = nullptr;
      if (!st.pose.empty()) {
        if (!ParseMotion(st.pose, st.motion)) fail(sp + "/pose", "expected one of" + MotionNames());
        st.motionKind = AnimatorState::Motion::Pose;
      } else if (!st.blend.points.empty()) {
        st.blend.parameterIndex = numberParameter(st.blend.parameter, sp + "/blend/parameter");
        for (size_t k = 0; k < st.blend.points.size(); ++k) {
          AnimatorBlendPoint& pt = st.blend.points[k];
          const std::string pp = sp + "/blend/points/" + std::to_string(k);
          if (!ParseMotion(pt.pose, pt.motion)) fail(pp + "/pose", "expected one of" + MotionNames());
          // Equal thresholds fail too, so neighbouring points always span a real interval: 0, 2, 2
          // is refused at k = 2.
          if (k > 0 && pt.threshold <= st.blend.points[k - 1].threshold)
            fail(pp + "/threshold", "blend thresholds must ascend");
        }
        st.motionKind = AnimatorState::Motion::Blend;
      } else if (!st.clip.empty()) {
        // The scan runs to the end, so the last of several clips with the same name is taken. The
        // pointer refers into the clips vector: adding or removing clips can leave it dangling
        // until the next Resolve.
        for (const AnimationClip& c : clips)
          if (c.name == st.clip) st.clipData = &c;
        // The library is asked only when the controller has no clip of that name, which lets a
        // controller override a shared clip.
        if (!st.clipData && clipLibrary) st.clipData = clipLibrary->Find(st.clip);
        if (!st.clipData) fail(sp + "/clip", "no clip named \"" + st.clip + "\"");
        st.motionKind = AnimatorState::Motion::Clip;
      }
    }
    // Index 0 exists because a layer without states was refused above.
    layer.defaultStateIndex = 0;
    if (!layer.defaultState.empty()) {
      layer.defaultStateIndex = FindState(static_cast<int>(l), layer.defaultState);
      if (layer.defaultStateIndex < 0) fail(lp + "/defaultState", "no state named \"" + layer.defaultState + "\"");
    }
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      AnimatorTransition& tr = layer.transitions[t];
      const std::string tp = lp + "/transitions/" + std::to_string(t);
      // -1 stands for "any" here, while a name that fails to resolve throws, so the two cannot be
      // confused. The word is reserved: a state called "any" cannot be named as a single source.
      tr.fromIndex = -1;
      if (tr.from != "any") {
        tr.fromIndex = FindState(static_cast<int>(l), tr.from);
        if (tr.fromIndex < 0) fail(tp + "/from", "no state named \"" + tr.from + "\" (or \"any\")");
      }
      tr.toIndex = FindState(static_cast<int>(l), tr.to);
      if (tr.toIndex < 0) fail(tp + "/to", "no state named \"" + tr.to + "\"");
      // A negative exit time counts as none, so this transition would have nothing to wait for. An
      // exit time of 0 is accepted.
      if (tr.conditions.empty() && tr.exitTime < 0.f)
        fail(tp, "a transition needs conditions or an exit time");
      // Zero is valid; only negative durations are refused.
      if (tr.duration < 0.f) fail(tp + "/duration", "expected a duration >= 0");
      for (size_t c = 0; c < tr.conditions.size(); ++c) {
        AnimatorCondition& cond = tr.conditions[c];
        const std::string cp = tp + "/conditions/" + std::to_string(c) + "/parameter";
        cond.parameterIndex = FindParameter(cond.parameter);
        if (cond.parameterIndex < 0) fail(cp, "no parameter named \"" + cond.parameter + "\"");
        const AnimatorParameterType type = parameters[static_cast<size_t>(cond.parameterIndex)].kind;
        // Parameter kind and mode have to agree. Float and Int take Greater, Less, Equals and
        // NotEqual; Bool takes If, IfNot, Equals and NotEqual; Trigger takes If alone.
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        if (type == AnimatorParameterType::Trigger && cond.mode != AnimatorConditionMode::If)
          fail(cp, "a trigger condition uses the mode \"If\"");
        if (!flag && flagMode) fail(cp, "\"If\" and \"IfNot\" test a bool or a trigger");
        if (type == AnimatorParameterType::Bool && (cond.mode == AnimatorConditionMode::Greater ||
                                                    cond.mode == AnimatorConditionMode::Less))
          fail(cp, "a bool is tested with \"If\", \"IfNot\", \"Equals\" or \"NotEqual\"");
      }
    }
  }
  // Reached only when nothing above threw.
  resolved_ = true;
}

}  // namespace eng
