// Blending the mixer's child cameras.
#include "platform/animation/CameraMixer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace eng {
namespace {
// Blends the states of a mixer's child cameras by weight into a single camera state. The weights
// are separate fields so that each can be described by name, and this table of member pointers
// lets the code reach them by index. An index counts only the direct children that carry a
// VirtualCamera, so reordering children reassigns the weights.
float CameraMixer::*const kWeights[CameraMixer::kMaxChildren] = {
    &CameraMixer::m_Weight0, &CameraMixer::m_Weight1, &CameraMixer::m_Weight2, &CameraMixer::m_Weight3,
    &CameraMixer::m_Weight4, &CameraMixer::m_Weight5, &CameraMixer::m_Weight6, &CameraMixer::m_Weight7};
}  // namespace

void CameraMixer::Describe(TypeBuilder<CameraMixer>& t) {
  t.Base<VirtualCamera>()
      .Field("m_Weight0", &CameraMixer::m_Weight0)
      .Field("m_Weight1", &CameraMixer::m_Weight1)
      .Field("m_Weight2", &CameraMixer::m_Weight2)
      .Field("m_Weight3", &CameraMixer::m_Weight3)
      .Field("m_Weight4", &CameraMixer::m_Weight4)
      .Field("m_Weight5", &CameraMixer::m_Weight5)
      .Field("m_Weight6", &CameraMixer::m_Weight6)
      .Field("m_Weight7", &CameraMixer::m_Weight7);
}

int CameraMixer::ChildCount() const {
  int n = 0;
  for (Transform* c : transform().children())
    if (c->gameObject().GetComponent<VirtualCamera>()) ++n;
  return n;
}

VirtualCamera* CameraMixer::GetChild(int index) const {
  if (index < 0) return nullptr;
  for (Transform* c : transform().children())
    if (auto* v = c->gameObject().GetComponent<VirtualCamera>())
      if (index-- == 0) return v;
  return nullptr;
}

float CameraMixer::GetWeight(int index) const {
  // Children past the last weight slot get 0 and so never contribute to the blend.
  return index >= 0 && index < kMaxChildren ? this->*kWeights[index] : 0.f;
}

void CameraMixer::SetWeight(int index, float weight) {
  if (index >= 0 && index < kMaxChildren) this->*kWeights[index] = weight;
}

float CameraMixer::GetWeight(const VirtualCamera& child) const {
  int i = 0;
  for (Transform* c : transform().children())
    if (auto* v = c->gameObject().GetComponent<VirtualCamera>()) {
      if (v == &child) return GetWeight(i);
      ++i;
    }
  return 0.f;
}

CameraState CameraMixer::State() const {
  // This mixer's own state is the result when no child contributes.
  CameraState out = VirtualCamera::State();
  float total = 0.f;
  int index = 0;
  for (Transform* c : transform().children()) {
    VirtualCamera* v = c->gameObject().GetComponent<VirtualCamera>();
    if (!v) continue;
    // The index advances before the enabled test, so a disabled child keeps its slot and the
    // others keep their weights. Negative weights count as 0.
    const float w = std::max(0.f, GetWeight(index++));
    if (w <= 0.f || !v->isActiveAndEnabled()) continue;
    const CameraState s = v->State();
    total += w;
    // Holds for the first contributing child, whose state is taken whole so the mixer's own state
    // does not leak into the average.
    if (total == w) {
      out = s;
      continue;
    }
    // Folding each child in with w / total keeps a running weighted average.
    const float t = w / total;
    // Weights 1 and 3 with fields of view 40 and 60 give t = 0.75 and 55, the weighted mean;
    // weights need not add up to 1.
    out.position += (s.position - out.position) * t;
    // With three or more children the blended rotation can depend on their order, unlike the
    // linear values.
    out.rotation = glm::slerp(out.rotation, s.rotation, t);
    out.fieldOfView += (s.fieldOfView - out.fieldOfView) * t;
    out.orthographicSize += (s.orthographicSize - out.orthographicSize) * t;
  }
  return out;
}

}  // namespace eng
