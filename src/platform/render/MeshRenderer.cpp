// The list of enabled mesh renderers, kept by their enable and disable hooks.
#include "platform/render/MeshRenderer.h"

namespace eng {
namespace {

std::vector<MeshRenderer*>& EnabledList() {
  static std::vector<MeshRenderer*> list;
  return list;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList(); }

std::vector<MeshRenderer::OwnMaterial>& MeshRenderer::ReleasedMaterials() {
  static std::vector<OwnMaterial> released;
  return released;
}

MeshRenderer::~MeshRenderer() { OnDisable(); }

void MeshRenderer::OnEnable() {
  if (enabledIndex_ != SIZE_MAX) return;
  std::vector<MeshRenderer*>& list = EnabledList();
  enabledIndex_ = list.size();
  list.push_back(this);
}

void MeshRenderer::OnDisable() {
  if (enabledIndex_ == SIZE_MAX) return;
  std::vector<MeshRenderer*>& list = EnabledList();
  // Swap with the last entry: constant time, order does not matter to the draw.
  MeshRenderer* last = list.back();
  list[enabledIndex_] = last;
  last->enabledIndex_ = enabledIndex_;
  list.pop_back();
  enabledIndex_ = SIZE_MAX;
}

void MeshRenderer::OnDestroy() {
  OnDisable();
  if (material_.generation != 0) ReleasedMaterials().push_back(material_);
  material_ = OwnMaterial{};
}

}  // namespace eng
