// The tier auto quality settled on, kept between runs for one build, driver and drawable size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/QualityTier.h"

// A later run starts at the remembered tier instead of measuring, so it never sets up a
// better tier's targets and shadow map only to drop them (they would stay in the process's
// peak memory). The file (a checked cache file beside the preferences, like the kept shader
// programs: not progress, so a fresh start keeps it) is keyed by the build, the driver and
// the drawable size; a missing, broken, stale or foreign one remembers nothing and is
// rewritten at the next pick. A machine measured while busy gets back up: every
// kLookAgainEvery-th run measures again from low (a remembered high has nothing to look at).
class TierMemory {
 public:
  static constexpr uint32_t kLookAgainEvery = 10;

  // The key of a build (eng::ProgramIdentity), a driver (its renderer name) and a size.
  static uint64_t Key(uint64_t build, const std::string& driver, int width, int height);

  // Reads path for key (an empty path or a zero key: nothing is read or written).
  void Open(const std::string& path, uint64_t key);
  // The tier this run starts at without measuring, when one is remembered and it is not the
  // run that looks again; counts the run in the file.
  std::optional<eng::QualityTier> Begin();
  // Records the tier auto picked after measuring (measured: the count of runs starts again)
  // or stepped down to; written at once. False when it could not be written.
  bool Remember(eng::QualityTier tier, bool measured);

  bool Enabled() const { return !path_.empty() && key_ != 0; }
  // What Open found, and the number of runs started from it since it was measured.
  std::optional<eng::QualityTier> Remembered() const { return tier_; }
  uint32_t Runs() const { return runs_; }

 private:
  bool Write();

  std::string path_;
  uint64_t key_ = 0;
  std::optional<eng::QualityTier> tier_;
  uint32_t runs_ = 0;
};
