// Registers the animation module's types and the data names of its enumerations.
#include "platform/animation/AnimationTypes.h"

#include "platform/Registry.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CameraMixer.h"
#include "platform/animation/CameraNoise.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/animation/ParticleEmitter.h"
#include "platform/animation/PositionConstraint.h"
#include "platform/animation/SecondaryMotion.h"
#include "platform/animation/VirtualCamera.h"

namespace eng {

// Connects the animation module to the data registry: tables that pair authored names with
// enumerators, and a registration routine for records, assets and components.
// RegisterAnimationTypes is the entry point; it first adds the particle records through a local
// helper, then the remaining records, the assets and the components. The strings are part of the
// data format, so renaming one here changes what existing files must contain, while renaming a C++
// enumerator does not.
template <>
const std::vector<std::pair<std::string, HumanoidJoint>>& EnumInfo<HumanoidJoint>::Values() {
  // The table is a local static, built on the first call and kept until the program ends, so the
  // returned reference stays valid. Being built on demand, it can also be used while other static
  // objects are still being initialised. The tables below work the same way.
  static const std::vector<std::pair<std::string, HumanoidJoint>> v{
      {"Hips", HumanoidJoint::Hips},           {"Spine", HumanoidJoint::Spine},
      {"Head", HumanoidJoint::Head},           {"UpperArmL", HumanoidJoint::UpperArmL},
      {"ForeArmL", HumanoidJoint::ForeArmL},   {"UpperArmR", HumanoidJoint::UpperArmR},
      {"ForeArmR", HumanoidJoint::ForeArmR},   {"UpperLegL", HumanoidJoint::UpperLegL},
      {"LowerLegL", HumanoidJoint::LowerLegL}, {"UpperLegR", HumanoidJoint::UpperLegR},
      {"LowerLegR", HumanoidJoint::LowerLegR}};
  return v;
}
template <>
const std::vector<std::pair<std::string, HumanoidMask>>& EnumInfo<HumanoidMask>::Values() {
  // Entries pair a string with an enumerator explicitly, so reordering the enumeration leaves the
  // authored names unchanged; a new enumerator needs its own entry to get a name.
  static const std::vector<std::pair<std::string, HumanoidMask>> v{{"FullBody", HumanoidMask::FullBody},
                                                                   {"UpperBody", HumanoidMask::UpperBody},
                                                                   {"Arms", HumanoidMask::Arms},
                                                                   {"Legs", HumanoidMask::Legs}};
  return v;
}
template <>
const std::vector<std::pair<std::string, HumanoidMotion>>& EnumInfo<HumanoidMotion>::Values() {
  static const std::vector<std::pair<std::string, HumanoidMotion>> v{
      {"Rest", HumanoidMotion::Rest}, {"Idle", HumanoidMotion::Idle},       {"Walk", HumanoidMotion::Walk},
      {"Sit", HumanoidMotion::Sit},   {"Eat", HumanoidMotion::Eat},         {"StandUp", HumanoidMotion::StandUp},
      {"Carry", HumanoidMotion::Carry}};
  return v;
}
template <>
const std::vector<std::pair<std::string, ClipProperty>>& EnumInfo<ClipProperty>::Values() {
  // These names choose how a key's numbers are treated: AnimationClip::Prepare expands one number
  // for Scale and sets alpha to 1 for a three-number Color, and ClipTrack::Sample holds Active
  // values whatever the interpolation.
  static const std::vector<std::pair<std::string, ClipProperty>> v{
      {"Position", ClipProperty::Position}, {"Rotation", ClipProperty::Rotation}, {"Scale", ClipProperty::Scale},
      {"Color", ClipProperty::Color},       {"Alpha", ClipProperty::Alpha},       {"Active", ClipProperty::Active}};
  return v;
}
template <>
const std::vector<std::pair<std::string, ClipInterpolation>>& EnumInfo<ClipInterpolation>::Values() {
  // A track that names none of these stays Linear, the default in ClipTrack.
  static const std::vector<std::pair<std::string, ClipInterpolation>> v{
      {"Linear", ClipInterpolation::Linear}, {"Smooth", ClipInterpolation::Smooth}, {"Step", ClipInterpolation::Step}};
  return v;
}
template <>
const std::vector<std::pair<std::string, AnimatorParameterType>>& EnumInfo<AnimatorParameterType>::Values() {
  // Animator keeps parameters of all four types as floats. Equality tests treat Bool and Trigger
  // as true or false, and a Trigger is set back to zero when a transition that tests it is taken.
  static const std::vector<std::pair<std::string, AnimatorParameterType>> v{
      {"Float", AnimatorParameterType::Float},
      {"Int", AnimatorParameterType::Int},
      {"Bool", AnimatorParameterType::Bool},
      {"Trigger", AnimatorParameterType::Trigger}};
  return v;
}
template <>
const std::vector<std::pair<std::string, AnimatorConditionMode>>& EnumInfo<AnimatorConditionMode>::Values() {
  // If and IfNot look only at whether the parameter is non-zero and ignore the threshold. Greater
  // and Less are strict, so a value of 2 passes neither against a threshold of 2.
  static const std::vector<std::pair<std::string, AnimatorConditionMode>> v{
      {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
  return v;
}
template <>
const std::vector<std::pair<std::string, ParticleShape>>& EnumInfo<ParticleShape>::Values() {
  static const std::vector<std::pair<std::string, ParticleShape>> v{
      {"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}, {"Box", ParticleShape::Box}};
  return v;
}
template <>
const std::vector<std::pair<std::string, SimulationSpace>>& EnumInfo<SimulationSpace>::Values() {
  static const std::vector<std::pair<std::string, SimulationSpace>> v{{"Local", SimulationSpace::Local},
                                                                      {"World", SimulationSpace::World}};
  return v;
}

namespace {

// The particle simulation's own definition structs, authored inside ParticleEmitter.definition.
void RegisterParticleRecords(Registry& r) {
  // The particle structs have their fields listed here, whereas clip records such as ClipKey bring
  // a Describe function and need only a name below.
  r.Record<ParticleRange>("ParticleRange").Field("min", &ParticleRange::min).Field("max", &ParticleRange::max);
  // Count applies to the field named just before it, so the limit of 10000 belongs to count and
  // not to time.
  r.Record<ParticleBurst>("ParticleBurst").Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count).Count(10000);
  r.Record<ParticleColorKey>("ParticleColorKey")
      .Field("time", &ParticleColorKey::time)
      .Field("color", &ParticleColorKey::color);
  r.Record<ParticleSizeKey>("ParticleSizeKey")
      .Field("time", &ParticleSizeKey::time)
      .Field("value", &ParticleSizeKey::value);
  // Limits bind to the preceding field: Count(100000) to maxParticles and Range(0, 100000) to
  // rateOverTime. A field inserted between a field and its limit would take that limit over.
  r.Record<ParticleSystemDef>("ParticleSystemDef")
      .Field("maxParticles", &ParticleSystemDef::maxParticles)
      .Count(100000)  // the particle store is sized by it (0 is reported by the emitter)
      .Field("duration", &ParticleSystemDef::duration)
      .Field("looping", &ParticleSystemDef::looping)
      .Field("rateOverTime", &ParticleSystemDef::rateOverTime)
      .Range(0, 100000)
      .Field("bursts", &ParticleSystemDef::bursts)
      .Field("startLifetime", &ParticleSystemDef::startLifetime)
      .Field("startSpeed", &ParticleSystemDef::startSpeed)
      .Field("startSize", &ParticleSystemDef::startSize)
      .Field("startColor", &ParticleSystemDef::startColor)
      .Field("gravityModifier", &ParticleSystemDef::gravityModifier)
      .Field("shape", &ParticleSystemDef::shape)
      .Field("radius", &ParticleSystemDef::radius)
      .Field("angle", &ParticleSystemDef::angle)
      .Field("boxSize", &ParticleSystemDef::boxSize)
      .Field("colorOverLifetime", &ParticleSystemDef::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystemDef::sizeOverLifetime)
      .Field("simulationSpace", &ParticleSystemDef::simulationSpace);
}

}  // namespace

void RegisterAnimationTypes(Registry& r) {
  // One name stands for the whole set, which makes repeated calls harmless. If "Animator" were
  // already registered from elsewhere, none of the types below would be added.
  if (r.Find("Animator")) return;
  RegisterParticleRecords(r);
  r.Record<HumanoidProportions>("HumanoidProportions");
  r.Record<HumanoidStyle>("HumanoidStyle");
  r.Record<HumanoidAttachment>("HumanoidAttachment");
  // The clip records nest: a clip holds tracks and events, and a track holds keys. Their fields
  // come from each struct's own Describe.
  r.Record<ClipKey>("ClipKey");
  r.Record<ClipTrack>("ClipTrack");
  r.Record<ClipEvent>("ClipEvent");
  r.Record<AnimationClip>("AnimationClip");
  r.Record<AnimatorParameter>("AnimatorParameter");
  r.Record<AnimatorCondition>("AnimatorCondition");
  r.Record<AnimatorTransition>("AnimatorTransition");
  r.Record<AnimatorBlendPoint>("AnimatorBlendPoint");
  r.Record<AnimatorBlendTree>("AnimatorBlendTree");
  r.Record<AnimatorState>("AnimatorState");
  r.Record<AnimatorLayer>("AnimatorLayer");
  r.Record<ConstraintSource>("ConstraintSource");

  // Assets and components are created as Objects, through TypeInfo::createObject, while the
  // records above are plain data made through createRecord.
  r.Asset<ClipLibrary>("ClipLibrary");
  r.Asset<AnimatorController>("AnimatorController");

  // Component names also serve as the type part of event functions: ClipEvent::Fire looks up the
  // text before the last dot in the registry, so "Animator.SetTrigger" depends on the name given
  // here.
  r.Component<HumanoidRig>("HumanoidRig");
  r.Component<Animator>("Animator");
  r.Component<ClipPlayer>("ClipPlayer");
  r.Component<ParticleEmitter>("ParticleEmitter");
  r.Component<PositionConstraint>("PositionConstraint");
  r.Component<SecondaryMotion>("SecondaryMotion");
  r.Component<VirtualCamera>("VirtualCamera");
  r.Component<CameraNoise>("CameraNoise");
  r.Component<CameraMixer>("CameraMixer");
}

}  // namespace eng
