// The remembered auto tier: the checked file, its key and when a run looks again.
#include "camera/TierMemory.h"

#include <vector>

#include "platform/render/BakeCache.h"

namespace {

// Raise when the payload changes shape.
constexpr uint32_t kTierMemoryVersion = 1;

}  // namespace

// Each hash is passed into the next call, so the result depends on every input. 0 is reserved for
// "no memory", so a real hash of 0 becomes 1.
uint64_t TierMemory::Key(uint64_t build, const std::string& driver, int width, int height) {
  if (build == 0 || driver.empty()) return 0;
  uint64_t h = eng::HashBytes(&kTierMemoryVersion, sizeof kTierMemoryVersion, build);
  h = eng::HashBytes(driver.data(), driver.size(), h);
  const int32_t size[2] = {width, height};
  h = eng::HashBytes(size, sizeof size, h);
  return h == 0 ? 1 : h;
}

void TierMemory::Open(const std::string& path, uint64_t key) {
  *this = TierMemory{};
  // Set after the reset above, which clears both.
  path_ = path;
  key_ = key;
  if (!Enabled()) return;
  std::vector<uint8_t> payload;
  if (eng::ReadBakeCache(path_, key_, payload) != eng::BakeCacheRead::Hit) return;
  eng::ByteReader in(payload);
  uint8_t tier = 0;
  uint32_t runs = 0;
  if (!in.Get(tier) || !in.Get(runs) || !in.AtEnd()) return;
  // Members are assigned only once every check has passed, so a bad payload leaves nothing
  // remembered.
  if (tier > static_cast<uint8_t>(eng::QualityTier::High) || runs >= kLookAgainEvery) return;
  tier_ = static_cast<eng::QualityTier>(tier);
  runs_ = runs;
}

std::optional<eng::QualityTier> TierMemory::Begin() {
  if (!tier_) return std::nullopt;
  if (*tier_ == eng::QualityTier::High) return tier_;
  // After a measurement runs_ goes from 0 to 9 over nine remembered starts; the tenth run
  // measures. The count stays at 9 until Remember resets it, so a run that ends before its pick
  // leaves the next one measuring too.
  if (runs_ + 1 >= kLookAgainEvery) return std::nullopt;  // this run measures again
  ++runs_;
  Write();
  return tier_;
}

bool TierMemory::Remember(eng::QualityTier tier, bool measured) {
  if (!Enabled()) return false;
  tier_ = tier;
  // A step down keeps the count, so it does not delay the next measurement.
  if (measured) runs_ = 0;
  return Write();
}

// Needs tier_ to be set, which both callers ensure. The order of the fields must match the reads
// in Open.
bool TierMemory::Write() {
  eng::ByteWriter out;
  out.Put(static_cast<uint8_t>(*tier_));
  out.Put(runs_);
  return eng::WriteBakeCache(path_, key_, out.bytes());
}
