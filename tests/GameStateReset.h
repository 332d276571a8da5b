// Puts the process-wide state that the game's modules share back to a fresh start, for tests
// and benchmarks that build scenes one after another in one process.
#pragma once

#include <cstdint>

#include "core/DataProvider.h"
#include "core/EventProvider.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Tween.h"

// An empty in-memory preference store, no events, values, assets or templates, clocks and
// the engine's systems reset, no tweens, a clean log and the random generator at `seed`.
inline void ResetGameStateForTests(uint64_t seed = 1) {
  eng::Prefs::Main().OpenInMemory();
  EventProvider::ResetForTests();
  DataProvider<float>::ResetForTests();
  DataProvider<int>::ResetForTests();
  eng::AssetLibrary::ResetForTests();
  eng::Templates::ResetForTests();
  eng::Time::ResetForTests();
  eng::Engine::ResetForTests();
  eng::Tweens::ResetForTests();
  eng::Log::ResetForTests();
  eng::Random::Seed(seed);
}
