// Which collision layers meet: the one table the physics world's contact filter and the
// physics system both read.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Assert.h"

namespace eng {

// A symmetric table of the 32 layers (0..31); every pair meets until told otherwise.
class LayerMatrix {
 public:
  static constexpr int kLayers = 32;
  static constexpr uint32_t kAll = 0xffffffffu;

  LayerMatrix() { masks_.fill(kAll); }

  void Set(int layerA, int layerB, bool meet) {
    Check(layerA, layerB);
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (meet) {
      masks_[layerA] |= bitB;
      masks_[layerB] |= bitA;
    } else {
      masks_[layerA] &= ~bitB;
      masks_[layerB] &= ~bitA;
    }
  }
  bool Meet(int layerA, int layerB) const {
    Check(layerA, layerB);
    return ((masks_[layerA] >> layerB) & 1u) != 0;
  }
  // The layers that `layer` meets, one bit each.
  uint32_t MaskOf(int layer) const {
    Check(layer, layer);
    return masks_[layer];
  }

  bool operator==(const LayerMatrix&) const = default;

 private:
  static void Check(int a, int b) {
    ENG_ASSERT(a >= 0 && a < kLayers && b >= 0 && b < kLayers, "layers are 0..31");
  }
  std::array<uint32_t, kLayers> masks_;
};

}  // namespace eng
