// Registration of the animation module's components, assets and records with the data registry.
#pragma once

#include "platform/EnumInfo.h"
#include "platform/RegistryFwd.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanoidMotion.h"
#include "platform/animation/HumanoidPose.h"
#include "platform/animation/ParticleSim.h"

namespace eng {

// Registers Animator, AnimatorController, HumanoidRig, ClipPlayer, ClipLibrary,
// ParticleEmitter, PositionConstraint, SecondaryMotion, VirtualCamera, CameraNoise and
// CameraMixer with their records. Calling it again does nothing.
void RegisterAnimationTypes(Registry& registry);

// The data names of the module's enumerations (defined in AnimationTypes.cpp).
template <>
const std::vector<std::pair<std::string, HumanoidJoint>>& EnumInfo<HumanoidJoint>::Values();
template <>
const std::vector<std::pair<std::string, HumanoidMask>>& EnumInfo<HumanoidMask>::Values();
template <>
const std::vector<std::pair<std::string, HumanoidMotion>>& EnumInfo<HumanoidMotion>::Values();
template <>
const std::vector<std::pair<std::string, ClipProperty>>& EnumInfo<ClipProperty>::Values();
template <>
const std::vector<std::pair<std::string, ClipInterpolation>>& EnumInfo<ClipInterpolation>::Values();
template <>
const std::vector<std::pair<std::string, AnimatorParameterType>>& EnumInfo<AnimatorParameterType>::Values();
template <>
const std::vector<std::pair<std::string, AnimatorConditionMode>>& EnumInfo<AnimatorConditionMode>::Values();
template <>
const std::vector<std::pair<std::string, ParticleShape>>& EnumInfo<ParticleShape>::Values();
template <>
const std::vector<std::pair<std::string, SimulationSpace>>& EnumInfo<SimulationSpace>::Values();

}  // namespace eng
