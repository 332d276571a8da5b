// The animator: parameters, layered state machines with cross-fades, driving a rig and clips.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/BoundClip.h"
#include "platform/animation/HumanoidPose.h"

namespace eng {

class HumanoidRig;

// Runs an AnimatorController: every layer is in one state (or cross-fading between two);
// transitions fire on parameters and exit times; the layers' poses blend into one pose
// that is written to the HumanoidRig (the `rig` field, else the first rig on this object or
// below it), and clip states write their tracks into this object's tree.
//
// The animator steps in OnLateFrame, after every OnFrame has set its parameters, on scaled
// time (unscaled with useUnscaledTime). A disabled animator keeps its pose and its state;
// parameters and triggers set meanwhile wait for it. Layer 0 always has full weight; the
// other layers override the joints of their mask by their weight.
//
// Parameters are addressed by name or by StringToHash(name). An unknown name logs one
// warning per animator and name and is otherwise ignored. Triggers stay set until a
// transition consumes them, ResetTrigger, or Rebind.
class Animator : public Component {
 public:
  Ref<AnimatorController> controller;
  Ref<HumanoidRig> rig;
  bool useUnscaledTime = false;

  static void Describe(TypeBuilder<Animator>& t);
  // The identifier of a parameter name (stable across runs).
  static int StringToHash(const std::string& name);

  void SetFloat(const std::string& name, float value) { Set(StringToHash(name), value, &name); }
  void SetFloat(int id, float value) { Set(id, value, nullptr); }
  float GetFloat(const std::string& name) const { return Get(StringToHash(name), &name); }
  float GetFloat(int id) const { return Get(id, nullptr); }
  void SetInteger(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  void SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.f : 0.f); }
  void SetBool(int id, bool value) { SetFloat(id, value ? 1.f : 0.f); }
  bool GetBool(const std::string& name) const { return GetFloat(name) != 0.f; }
  bool GetBool(int id) const { return GetFloat(id) != 0.f; }
  void SetTrigger(const std::string& name) { SetFloat(name, 1.f); }
  void SetTrigger(int id) { SetFloat(id, 1.f); }
  void ResetTrigger(const std::string& name) { SetFloat(name, 0.f); }
  void ResetTrigger(int id) { SetFloat(id, 0.f); }

  int layerCount() const;
  int GetLayerIndex(const std::string& layerName) const;
  // Weight in [0, 1] of a layer above 0 (values outside are clamped).
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Back to the default state of every layer at time 0, parameters and layer weights to
  // their defaults, and that pose written at once.
  void Rebind();
  // Jumps a layer to a state at once (no cross-fade); unknown names log a warning.
  void Play(const std::string& stateName) { Play(stateName, 0); }
  void Play(const std::string& stateName, int layer);

  // Takes transitions, advances time by dt seconds and writes the pose (OnLateFrame calls it).
  void Update(float dt);

  // During a cross-fade the current state is the source and the next state the destination.
  const std::string& GetCurrentStateName(int layer = 0) const;
  const std::string& GetNextStateName(int layer = 0) const;  // "" when not in a transition
  bool IsInTransition(int layer = 0) const;
  float GetCurrentStateTime(int layer = 0) const;            // seconds in the current state
  float GetCurrentNormalizedTime(int layer = 0) const;       // in lengths of its motion
  // The pose last written to the rig.
  const HumanoidPose& CurrentPose() const { return pose_; }

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  struct Layer {
    int state = 0;
    float time = 0.f;
    int next = -1;
    float nextTime = 0.f;
    float fade = 0.f;
    float fadeDuration = 0.f;
    float weight = 1.f;
  };

  bool EnsureRuntime() const;
  // The parameter's slot, or -1 (with one warning per id, naming it when known).
  int ParameterIndex(int id, const std::string* name) const;
  void Set(int id, float value, const std::string* name);
  float Get(int id, const std::string* name) const;
  void ResetState();
  void TryTransitions(int layer);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Advance(int layer, float dt);
  void Evaluate();
  HumanoidRig* FindRig();
  float StateLength(const AnimatorState& state) const;
  bool StatePose(const AnimatorState& state, float seconds, HumanoidPose& out) const;
  void ApplyClipState(const AnimatorState& state, float seconds, float weight);
  void FireStateEvents(const AnimatorState& state, float before, float after);
  const AnimatorState& StateOf(int layer, int state) const;

  mutable const AnimatorController* builtFor_ = nullptr;
  mutable const AnimatorController* failedFor_ = nullptr;
  mutable std::vector<float> values_;
  mutable std::vector<int> hashes_;
  mutable std::vector<Layer> layers_;
  mutable std::vector<int> warned_;
  std::vector<BoundClip> clips_;
  Ref<HumanoidRig> foundRig_;
  bool rigSearched_ = false;
  HumanoidPose pose_;
  HumanoidPose scratch_[3];
};

}  // namespace eng
