// Puts every process-wide switch of the whole game back to a fresh start: the shared game
// state plus analytics, input, haptics, volume, application requests, physics, navigation
// and the development options and console. For tests and benchmarks that link the game app.
#pragma once

#include <cstdint>

#include "GameStateReset.h"
#include "dev/DevConsole.h"
#include "flow/DevOptions.h"
#include "platform/Analytics.h"
#include "platform/Services.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

inline void ResetWholeGameForTests(uint64_t seed = 7) {
  ResetGameStateForTests(seed);
  eng::Analytics::ResetForTests();
  eng::Input::ResetForTests();
  eng::Haptics::ResetForTests();
  eng::AudioSettings::ResetForTests();
  eng::Application::ResetForTests();
  eng::PhysicsSystem::ResetForTests();
  eng::NavigationSystem::ResetForTests();
  DevOptions::ResetForTests();
  DevConsole::ResetForTests();
}
