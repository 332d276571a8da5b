// One reset of every process-wide state, for tests and benchmarks that play one game after
// another in one process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// When a state is put back, among the others: by stage, then by name.
enum class ResetStage : uint8_t {
  Scene,     // no active scene; the systems forget their components (physics, navigation, cameras)
  Content,   // data assets and templates
  Game,      // the game's own states: values, events, options, single instances, counts
  Services,  // preferences (in memory), analytics (off), input, switches, clocks, tweens, the
             // frame loop's systems
  Log,       // last: nothing said while resetting counts against what runs next
};

class ProcessReset {
 public:
  using Fn = void (*)();
  // Adds a state to the reset; a function already added is not added again. A state registers
  // when it is first made, so the reset covers exactly the states the program has; the
  // engine's own (the active scene, the loop, time, tweens, templates, assets, preferences,
  // analytics, services, the log) are always there.
  static void Register(ResetStage stage, const char* name, Fn reset);
  // Puts every state back to a fresh start, by stage and then by name, and seeds the random
  // generator with `seed`.
  static void Run(uint64_t seed = 1);
  // The states in the order Run puts them back.
  static std::vector<std::string> Names();
};

}  // namespace eng
