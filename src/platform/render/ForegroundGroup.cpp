// The list of enabled foreground groups and the test whether a transform lies under one.
#include "platform/render/ForegroundGroup.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace eng {
namespace {

// Keeps one shared list of the enabled groups: OnEnable appends to it, OnDisable and the
// destructor remove from it, and Contains walks from a transform up its parents, comparing each
// with the groups' transforms.
std::vector<ForegroundGroup*>& EnabledList() {
  static std::vector<ForegroundGroup*> list;
  return list;
}

}  // namespace

const std::vector<ForegroundGroup*>& ForegroundGroup::Enabled() { return EnabledList(); }

bool ForegroundGroup::Contains(const Transform& t) {
  const std::vector<ForegroundGroup*>& groups = EnabledList();
  if (groups.empty()) return false;
  for (const Transform* at = &t; at; at = at->parent())
    for (const ForegroundGroup* g : groups)
      if (&g->transform() == at) return true;
  return false;
}

ForegroundGroup::~ForegroundGroup() { OnDisable(); }

void ForegroundGroup::OnEnable() {
  if (enabledIndex_ != SIZE_MAX) return;
  std::vector<ForegroundGroup*>& list = EnabledList();
  enabledIndex_ = list.size();
  list.push_back(this);
}

void ForegroundGroup::OnDisable() {
  if (enabledIndex_ == SIZE_MAX) return;
  std::vector<ForegroundGroup*>& list = EnabledList();
  ForegroundGroup* last = list.back();
  // The last entry fills the freed slot: disabling A in A, B, C leaves C, B. As last may be this
  // group itself, enabledIndex_ is reset only at the end.
  list[enabledIndex_] = last;
  last->enabledIndex_ = enabledIndex_;
  list.pop_back();
  enabledIndex_ = SIZE_MAX;
}

}  // namespace eng
