// A virtual camera that blends its child virtual cameras by weight.
#pragma once

#include "platform/animation/VirtualCamera.h"

namespace eng {

// The children are the virtual cameras on this object's direct children, in child order
// (inactive ones keep their index but take no part). Weight i belongs to child i; weights
// are clamped to >= 0 and normalised by their sum: position and lens are the weighted
// averages (weights 0.25 and 0.75 put the camera three quarters of the way from child 0 to
// child 1), rotation is folded in by slerps of the same proportions. When no live child has
// weight, the mixer's own transform and lens are used.
//
// The mixer takes part in the camera brain like any virtual camera (its `priority`); its
// children never drive the main camera on their own.
class CameraMixer : public VirtualCamera {
 public:
  static constexpr int kMaxChildren = 8;

  float m_Weight0 = 0.5f;
  float m_Weight1 = 0.5f;
  float m_Weight2 = 0.5f;
  float m_Weight3 = 0.5f;
  float m_Weight4 = 0.5f;
  float m_Weight5 = 0.5f;
  float m_Weight6 = 0.5f;
  float m_Weight7 = 0.5f;

  static void Describe(TypeBuilder<CameraMixer>& t);

  // Number of child virtual cameras and child i (null when out of range).
  int ChildCount() const;
  VirtualCamera* GetChild(int index) const;
  // Weight of child index; 0 (and writes ignored) outside 0..kMaxChildren-1.
  float GetWeight(int index) const;
  void SetWeight(int index, float weight);
  // Weight of the given child camera (0 when it is not a child).
  float GetWeight(const VirtualCamera& child) const;

  CameraState State() const override;
};

}  // namespace eng
