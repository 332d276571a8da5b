// The three quality tiers and their names.
#include "platform/render/QualityTier.h"

namespace eng {

const RenderQuality& QualityOf(QualityTier tier) {
  // Medium halves the anti-aliasing and the shadow map and drops the blur; low keeps one
  // shadow comparison per pixel, no anti-aliasing and may render at half resolution.
  static const RenderQuality kLow{QualityTier::Low, 0, 1024, 1, false, 0.5f, 0.85f};
  static const RenderQuality kMedium{QualityTier::Medium, 2, 1024, 2, false, 0.65f, 1.f};
  static const RenderQuality kHigh{};
  switch (tier) {
    case QualityTier::Low: return kLow;
    case QualityTier::Medium: return kMedium;
    case QualityTier::High: break;
  }
  return kHigh;
}

const char* QualityTierName(QualityTier tier) {
  switch (tier) {
    case QualityTier::Low: return "low";
    case QualityTier::Medium: return "medium";
    case QualityTier::High: break;
  }
  return "high";
}

std::optional<QualityTier> ParseQualityTier(std::string_view name) {
  for (QualityTier t : {QualityTier::Low, QualityTier::Medium, QualityTier::High})
    if (name == QualityTierName(t)) return t;
  return std::nullopt;
}

QualityTier LowerTier(QualityTier tier) {
  return tier == QualityTier::High ? QualityTier::Medium : QualityTier::Low;
}

}  // namespace eng
