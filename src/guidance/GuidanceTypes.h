// Registration of the guidance types: target set, pointer targets, guide arrow and path, onboarding,
// gesture overlay.
#pragma once

namespace eng {
class Registry;
}

// Registers PointerTargetsRuntimeRef, PointerTarget, TrackerSystemManager, TaskTracker,
// OnboardManager and TutorialManager. The onboarding's panel type (UIBehaviourBase) is
// registered with the panels. Calling it again does nothing.
void RegisterGuidanceTypes(eng::Registry& registry);
