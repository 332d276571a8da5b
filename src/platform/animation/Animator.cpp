// The animator's state machines, cross-fades and pose blending.
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/DataError.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/animation/HumanoidRig.h"

namespace eng {
namespace {
// Runs an AnimatorController's layered state machines and turns the result into clip values and a
// humanoid pose. EnsureRuntime builds the parameter values and layer states on first use, and code
// that indexes them relies on it having succeeded. Each update looks for the rig, lets layers
// outside a cross-fade start a transition, advances the state clocks while firing clip events, and
// then evaluates. Evaluate applies clip tracks directly to the objects and blends motion poses
// across layers before passing the pose to the rig. Parameters are shared by the layers, so a
// trigger used by one layer is gone for those after it.
constexpr float kFadeEpsilon = 1e-5f;
// The name getters return references, so they need a lasting string to return when there is no
// state to name.
const std::string kNoName;
}  // namespace

// The casts pick the overload that takes a single string, because authored events supply at most
// one argument. A clip event can thus call "Animator.Play" with its stringParameter as the state
// name.
void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("rig", &Animator::rig)
      .Field("useUnscaledTime", &Animator::useUnscaledTime)
      .Op("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger))
      .Op("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger))
      .Op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
      .Op("Rebind", &Animator::Rebind);
}

// Each byte is mixed in by xor and then multiplied, with 32-bit wraparound. Reading bytes as
// unsigned keeps characters above 127 from being sign-extended. Ids can be negative: "a" hashes to
// 0xE40C292C, which is -468965076 as an int.
int Animator::StringToHash(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Builds the runtime state lazily, and again when a different controller is assigned. It is const
// so that getters can call it too. False means there is no usable controller, and callers then do
// nothing or return a neutral value.
bool Animator::EnsureRuntime() const {
  const AnimatorController* c = controller.Get();
  if (!c) return false;
  if (builtFor_ == c) return true;
  if (failedFor_ == c) return false;
  if (!c->IsResolved()) {
    // Loaded controllers are resolved on load; this catches code-made ones, once.
    try {
      const_cast<AnimatorController*>(c)->Resolve();
    } catch (const DataError& e) {
      // Remembering the failed controller keeps the error from being logged again on each call.
      failedFor_ = c;
      Log::Error(std::string("Animator on '") + gameObject().GetName() + "': " + e.what());
      return false;
    }
  }
  builtFor_ = c;
  values_.assign(c->parameters.size(), 0.f);
  hashes_.clear();
  for (size_t i = 0; i < c->parameters.size(); ++i) {
    values_[i] = c->parameters[i].defaultValue;
    hashes_.push_back(StringToHash(c->parameters[i].name));
  }
  layers_.assign(c->layers.size(), Layer{});
  for (size_t l = 0; l < c->layers.size(); ++l) {
    layers_[l].state = c->layers[l].defaultStateIndex;
    // The base layer has full weight whatever its authored value; the others are clamped, so 1.5
    // becomes 1.
    layers_[l].weight = l == 0 ? 1.f : std::clamp(c->layers[l].defaultWeight, 0.f, 1.f);
  }
  return true;
}

// Finds a parameter by comparing hashes in order, so the first match wins if two names share a
// hash. An unknown id is warned about once per Animator, which keeps per-frame calls from flooding
// the log; the name, when given, only makes that message readable.
int Animator::ParameterIndex(int id, const std::string* name) const {
  if (!EnsureRuntime()) return -1;
  for (size_t i = 0; i < hashes_.size(); ++i)
    if (hashes_[i] == id) return static_cast<int>(i);
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    Log::Warning("Animator on '" + gameObject().GetName() + "': no parameter " +
                 (name ? "\"" + *name + "\"" : "with id " + std::to_string(id)));
  }
  return -1;
}

// All parameter types share one float slot, so whole numbers beyond 16777216 may be rounded.
// Unknown parameters are ignored.
void Animator::Set(int id, float value, const std::string* name) {
  const int i = ParameterIndex(id, name);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::Get(int id, const std::string* name) const {
  const int i = ParameterIndex(id, name);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}

int Animator::layerCount() const { return EnsureRuntime() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& layerName) const {
  return EnsureRuntime() ? builtFor_->FindLayer(layerName) : -1;
}

// Layer 0 is refused because Evaluate always gives it full weight.
void Animator::SetLayerWeight(int layer, float weight) {
  if (!EnsureRuntime() || layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.f;
  return layers_[static_cast<size_t>(layer)].weight;
}

// Does no checking of its own: EnsureRuntime must have succeeded and both indices must be in
// range.
const AnimatorState& Animator::StateOf(int layer, int state) const {
  return builtFor_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

const std::string& Animator::GetCurrentStateName(int layer) const {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(layers_.size())) return kNoName;
  return StateOf(layer, layers_[static_cast<size_t>(layer)].state).name;
}

// IsInTransition has already checked the runtime and the layer index, and guarantees that next is
// a state index rather than -1.
const std::string& Animator::GetNextStateName(int layer) const {
  if (!IsInTransition(layer)) return kNoName;
  return StateOf(layer, layers_[static_cast<size_t>(layer)].next).name;
}

bool Animator::IsInTransition(int layer) const {
  return EnsureRuntime() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::GetCurrentStateTime(int layer) const {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.f;
  return layers_[static_cast<size_t>(layer)].time;
}

// State time is not wrapped, so the result grows past 1: 2.5 seconds into a one-second state gives
// 2.5.
float Animator::GetCurrentNormalizedTime(int layer) const {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.f;
  const Layer& L = layers_[static_cast<size_t>(layer)];
  const float len = StateLength(StateOf(layer, L.state));
  return len > 0.f ? L.time / len : 0.f;
}

// Needs a built runtime. Replacing each Layer also drops any cross-fade in progress, and
// parameters, including triggers, return to their defaults.
void Animator::ResetState() {
  const AnimatorController& c = *builtFor_;
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = c.parameters[i].defaultValue;
  for (size_t l = 0; l < layers_.size(); ++l) {
    layers_[l] = Layer{};
    layers_[l].state = c.layers[l].defaultStateIndex;
    layers_[l].weight = l == 0 ? 1.f : std::clamp(c.layers[l].defaultWeight, 0.f, 1.f);
  }
}

void Animator::Rebind() {
  if (!EnsureRuntime()) return;
  // Allows a new search, so a rig added or replaced since the last one is picked up.
  rigSearched_ = false;
  ResetState();
  Evaluate();
}

// Cuts straight to the state from time 0 and abandons a running cross-fade. The pose itself
// changes at the next evaluation.
void Animator::Play(const std::string& stateName, int layer) {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  const int s = builtFor_->FindState(layer, stateName);
  if (s < 0) {
    Log::Warning("Animator on '" + gameObject().GetName() + "': no state \"" + stateName + "\"");
    return;
  }
  Layer& L = layers_[static_cast<size_t>(layer)];
  L.state = s;
  L.time = 0.f;
  L.next = -1;
}

void Animator::OnCreate() {
  // Evaluating here applies the default states before the first late frame.
  if (EnsureRuntime()) Evaluate();
}

void Animator::OnLateFrame() { Update(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Update(float dt) {
  if (!EnsureRuntime()) return;
  // Must come before the transitions, because StateLength reads the found rig's style without
  // searching for it.
  FindRig();
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    // A running cross-fade is not interrupted: new transitions wait until it ends. One started
    // here already advances by dt in the same update.
    if (layers_[static_cast<size_t>(l)].next < 0) TryTransitions(l);
    Advance(l, dt);
  }
  Evaluate();
}

// All conditions must hold, so a transition without conditions passes at once and depends on its
// exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameterIndex)];
    const bool isBool = builtFor_->parameters[static_cast<size_t>(c.parameterIndex)].kind != AnimatorParameterType::Float &&
                        builtFor_->parameters[static_cast<size_t>(c.parameterIndex)].kind != AnimatorParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0.f; break;
      case AnimatorConditionMode::IfNot: ok = v == 0.f; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      // Flags compare by truth, so a set Bool equals a threshold of 1 or 2 alike; numbers must
      // match exactly.
      case AnimatorConditionMode::Equals: ok = isBool ? (v != 0.f) == (c.threshold != 0.f) : v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = isBool ? (v != 0.f) != (c.threshold != 0.f) : v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TryTransitions(int layer) {
  const AnimatorLayer& def = builtFor_->layers[static_cast<size_t>(layer)];
  Layer& L = layers_[static_cast<size_t>(layer)];
  const float len = StateLength(StateOf(layer, L.state));
  const float normalized = len > 0.f ? L.time / len : 0.f;
  // "any" transitions first, then those of the current state, each in authored order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : def.transitions) {
      if (pass == 0 ? t.fromIndex != -1 : t.fromIndex != L.state) continue;
      // Without this check, an "any" transition whose condition stays true would restart its own
      // target again and again.
      if (t.fromIndex == -1 && t.toIndex == L.state && !t.canTransitionToSelf) continue;
      // A negative exit time means no waiting. Otherwise, with a length of 2 seconds and an exit
      // time of 0.9, the transition opens at 1.8 seconds and stays open, since the time is not
      // wrapped. The small tolerance absorbs rounding in the summed time.
      if (t.exitTime >= 0.f && normalized + kFadeEpsilon < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are cleared only once the whole transition is accepted, so a failed attempt
      // leaves them set for a later one.
      for (const AnimatorCondition& c : t.conditions)
        if (builtFor_->parameters[static_cast<size_t>(c.parameterIndex)].kind == AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(c.parameterIndex)] = 0.f;
      // The offset is a fraction of the target's length: 0.25 of a 2-second state starts it at 0.5
      // seconds.
      const float start = t.offset * StateLength(StateOf(layer, t.toIndex));
      // Zero durations switch at once and never become a fade, which keeps fadeDuration above zero
      // for the division in Evaluate.
      if (t.duration <= 0.f) {
        L.state = t.toIndex;
        L.time = start;
        L.next = -1;
      } else {
        L.next = t.toIndex;
        L.nextTime = start;
        L.fade = 0.f;
        L.fadeDuration = t.duration;
      }
      return;
    }
  }
}

void Animator::Advance(int layer, float dt) {
  Layer& L = layers_[static_cast<size_t>(layer)];
  const AnimatorState& cur = StateOf(layer, L.state);
  // The old time is kept because events fire for the interval from before to after, not for a
  // single moment.
  const float before = L.time;
  L.time += dt * cur.speed;
  FireStateEvents(cur, before, L.time);
  if (L.next < 0) return;
  const AnimatorState& nxt = StateOf(layer, L.next);
  const float nextBefore = L.nextTime;
  L.nextTime += dt * nxt.speed;
  FireStateEvents(nxt, nextBefore, L.nextTime);
  L.fade += dt;
  if (L.fade + kFadeEpsilon >= L.fadeDuration) {
    L.state = L.next;
    // The target keeps the time it gathered during the fade, so its motion continues without a
    // jump.
    L.time = L.nextTime;
    L.next = -1;
  }
}

// Gives the length in seconds used for exit times, offsets and normalized time. Without a rig, a
// default style stands in so that motion lengths are still defined.
float Animator::StateLength(const AnimatorState& state) const {
  const HumanoidRig* r = rig.Get() ? rig.Get() : foundRig_.Get();
  const HumanoidStyle fallback;
  const HumanoidStyle& style = r ? r->style : fallback;
  switch (state.motionKind) {
    case AnimatorState::Motion::Pose: return HumanoidMotionLength(state.motion, style);
    case AnimatorState::Motion::Blend: {
      const auto& pts = state.blend.points;
      const float v = values_[static_cast<size_t>(state.blend.parameterIndex)];
      if (v <= pts.front().threshold) return HumanoidMotionLength(pts.front().motion, style);
      for (size_t i = 1; i < pts.size(); ++i)
        if (v <= pts[i].threshold) {
          // Earlier points failed the test, so v lies above the previous threshold and the divisor
          // is positive. With thresholds 0 and 2, lengths 1 and 2 seconds and v = 0.5, u is 0.25
          // and the length 1.25 seconds.
          const float u = (v - pts[i - 1].threshold) / (pts[i].threshold - pts[i - 1].threshold);
          return HumanoidMotionLength(pts[i - 1].motion, style) * (1.f - u) + HumanoidMotionLength(pts[i].motion, style) * u;
        }
      return HumanoidMotionLength(pts.back().motion, style);
    }
    case AnimatorState::Motion::Clip: return state.clipData->Length();
    case AnimatorState::Motion::None: break;
  }
  return 1.f;
}

// Returns false, leaving out untouched, when there is no rig or the state has no humanoid motion;
// clip states are handled by ApplyClipState instead.
bool Animator::StatePose(const AnimatorState& state, float seconds, HumanoidPose& out) const {
  const HumanoidRig* r = rig.Get() ? rig.Get() : foundRig_.Get();
  if (!r) return false;
  // States that do not loop hold their final moment.
  if (!state.loop) seconds = std::min(seconds, StateLength(state));
  if (state.motionKind == AnimatorState::Motion::Pose) {
    r->EvaluateMotion(state.motion, seconds, out);
    return true;
  }
  if (state.motionKind != AnimatorState::Motion::Blend) return false;
  const auto& pts = state.blend.points;
  const float v = values_[static_cast<size_t>(state.blend.parameterIndex)];
  // Finds the first point at or above v. For thresholds 0, 2 and 5 and v = 3, hi is 2 and u is (3
  // - 2) / (5 - 2), about 0.33. Values outside the range use the nearest end point alone.
  size_t hi = 0;
  while (hi < pts.size() && v > pts[hi].threshold) ++hi;
  if (hi == 0 || hi == pts.size()) {
    r->EvaluateMotion(pts[hi == 0 ? 0 : pts.size() - 1].motion, seconds, out);
    return true;
  }
  const float u = (v - pts[hi - 1].threshold) / (pts[hi].threshold - pts[hi - 1].threshold);
  r->EvaluateMotion(pts[hi - 1].motion, seconds, out);
  HumanoidPose other;
  r->EvaluateMotion(pts[hi].motion, seconds, other);
  BlendPose(out, other, u);
  return true;
}

HumanoidRig* Animator::FindRig() {
  if (HumanoidRig* r = rig.Get()) return r;
  if (!rigSearched_) {
    // Set before searching, so an object without a rig is not searched again each frame; Rebind
    // clears it.
    rigSearched_ = true;
    HumanoidRig* r = gameObject().GetComponent<HumanoidRig>();
    if (!r) r = gameObject().GetComponentInChildren<HumanoidRig>(true);
    foundRig_ = r;
  }
  return foundRig_.Get();
}

void Animator::ApplyClipState(const AnimatorState& state, float seconds, float weight) {
  if (state.motionKind != AnimatorState::Motion::Clip || weight <= 0.f) return;
  const BoundClip& b = clips_[FindOrBindClip(clips_, *state.clipData, gameObject())];
  // Wrapping follows the clip's own loop flag, not the state's.
  b.Apply(b.LocalTime(seconds, state.clipData->loop), weight);
}

// Fires the clip events passed between two unwrapped state times. Nothing fires when time stands
// still or runs backwards.
void Animator::FireStateEvents(const AnimatorState& state, float before, float after) {
  if (state.motionKind != AnimatorState::Motion::Clip || state.clipData->events.empty() || after <= before) return;
  const AnimationClip& clip = *state.clipData;
  const float len = clip.Length();
  if (!clip.loop || len <= 0.f) {
    // A start of 0 is passed as -1 so that events at time 0 are included. The second test lets a
    // clip of zero length fire its events once; after the end, nothing more fires.
    if (before < len || before <= 0.f) clip.FireEvents(before <= 0.f ? -1.f : before, std::min(after, len), gameObject());
    return;
  }
  const float lb = std::fmod(before, len), la = std::fmod(after, len);
  if (la >= lb && after - before < len) {
    clip.FireEvents(before <= 0.f ? -1.f : lb, la, gameObject());
  } else {
    // The step crossed the loop point. In a one-second clip, going from 0.9 to 1.2 fires events
    // after 0.9 up to 1, then those from 0 up to 0.2.
    clip.FireEvents(before <= 0.f ? -1.f : lb, len, gameObject());
    clip.FireEvents(-1.f, la, gameObject());
  }
}

void Animator::Evaluate() {
  HumanoidRig* r = FindRig();
  HumanoidPose& pose = scratch_[0];
  HumanoidPose& a = scratch_[1];
  HumanoidPose& b = scratch_[2];
  pose = HumanoidPose{};
  bool posed = false;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const Layer& L = layers_[static_cast<size_t>(l)];
    const float w = l == 0 ? 1.f : L.weight;
    if (w <= 0.f) continue;
    const AnimatorState& cur = StateOf(l, L.state);
    const AnimatorState* nxt = L.next >= 0 ? &StateOf(l, L.next) : nullptr;
    const float f = nxt ? std::clamp(L.fade / L.fadeDuration, 0.f, 1.f) : 0.f;
    // Clip tracks: the source, then the destination over it by the fade.
    ApplyClipState(cur, L.time, w);
    if (nxt) ApplyClipState(*nxt, L.nextTime, w * f);
    // Clip tracks work without a rig; only the pose blending below needs one.
    if (!r) continue;
    const bool hasA = StatePose(cur, L.time, a);
    const bool hasB = nxt && StatePose(*nxt, L.nextTime, b);
    float lw = 0.f;
    if (hasA && hasB) {
      BlendPose(a, b, f);
      lw = 1.f;
    } else if (hasA) {
      // When just one side of a fade has a pose, the layer's influence fades with that side. A
      // layer of weight 0.8 that is a quarter of the way into a clip state contributes 0.8 * 0.75
      // = 0.6.
      lw = nxt ? 1.f - f : 1.f;
    } else if (hasB) {
      a = b;
      lw = f;
    }
    if (lw <= 0.f) continue;
    // Later layers blend over the result of earlier ones, limited by their mask, so layer order
    // matters.
    BlendPose(pose, a, w * lw, builtFor_->layers[static_cast<size_t>(l)].mask);
    posed = true;
  }
  // If no layer produced a pose, the rig is left as it was instead of being set to the default
  // pose.
  if (posed && r) {
    pose_ = pose;
    r->ApplyPose(pose_);
  }
}

}  // namespace eng
