// Scene: object ownership, activation hooks, the enabled-component lists and deferred
// destruction.
#include "platform/Scene.h"

#include <algorithm>

namespace eng {
namespace {
// Keeps a tree of objects and calls the hooks of their components as these are created, enabled,
// ticked and destroyed. Activation changes settle the hierarchy flags of a subtree first;
// UpdateComponentState then brings each component in line, entering it in the tick lists and the
// start queue that the Run functions work through. Destroy only marks, and FlushDestroyed later
// runs the last hooks and frees the memory. Hooks may change the scene while a loop is running, so
// tick slots are nulled at once and squeezed out only when no tick loop runs.
Scene* g_activeScene = nullptr;
}

Scene::Scene(std::string name, bool runsHooks) : name_(std::move(name)), runsHooks_(runsHooks) {}

Scene::~Scene() {
  // Clear runs while the active pointer is still set, so the disable and destroy hooks of an
  // active scene can still reach it through Active().
  Clear();
  if (g_activeScene == this) g_activeScene = nullptr;
}

Scene* Scene::Active() { return g_activeScene; }
void Scene::SetActive(Scene* scene) { g_activeScene = scene; }

GameObject* Scene::NewObject(std::string name, Transform* parent, bool constructing) {
  ENG_ASSERT(!parent || &parent->gameObject().scene() == this, "parent must be in the same scene");
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  o->constructing_ = constructing;
  // Remembers the slot in objects_, so that DestroyNow can remove the object without a search.
  o->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
  } else {
    roots_.push_back(&o->transform_);
  }
  return o;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  // Under a parent that is still being built, the new object joins that build, and its hooks wait
  // for FinishBuild.
  GameObject* o = NewObject(std::move(name), parent, parent && parent->gameObject().constructing_);
  if (!o->constructing_) RefreshActivation(*o);
  return o;
}

GameObject* Scene::CreateObjectForBuild(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

void Scene::FinishBuild(GameObject& root) { FinishBuild(std::vector<GameObject*>{&root}); }

void Scene::FinishBuild(const std::vector<GameObject*>& roots) {
  // Pass 1, over every tree: clear the build flag and settle the hierarchy flags.
  std::vector<GameObject*> order;
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->constructing_ = false;
      Transform* p = o->transform_.parent_;
      // A parent is popped before its children, so its flag is already final here. Children are
      // pushed in reverse to be popped in order: a root A with children B and C yields A, B, C.
      o->activeInHierarchy_ = o->activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
      order.push_back(o);
      const auto& ch = o->transform_.children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
  }
  if (!runsHooks_) return;
  // Pass 2: hooks in tree order. Objects stay valid: destruction waits for the frame's end.
  for (size_t k = 0; k < order.size(); ++k)
    for (size_t i = 0; i < order[k]->components_.size(); ++i) UpdateComponentState(*order[k]->components_[i]);
}

void Scene::RefreshActivation(GameObject& object) {
  if (object.constructing_) return;
  // Pass 1: settle the hierarchy flags of the subtree; pass 2: run component hooks in
  // tree order, so that every hook sees the final activation of the whole subtree.
  // Hooks may activate other objects, so each nesting depth has its own scratch lists.
  if (activationScratch_.size() <= activationDepth_) activationScratch_.resize(activationDepth_ + 1);
  // This reference is good only for pass 1, which runs no hooks and so cannot resize the scratch
  // list.
  ActivationScratch& scratch = activationScratch_[activationDepth_];
  std::vector<GameObject*>& changed = scratch.changed;
  std::vector<GameObject*>& stack = scratch.stack;
  changed.clear();
  stack.clear();
  stack.push_back(&object);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_.parent_;
    const bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    const bool now = o->activeSelf_ && parentActive;
    // An unchanged flag ends the descent, because nothing below it can change either: a child
    // switched off by itself stays inactive when its parent is activated. The starting object is
    // always taken, so its components are updated even if its own flag stays the same.
    if (now != o->activeInHierarchy_ || o == &object) {
      o->activeInHierarchy_ = now;
      changed.push_back(o);
      const auto& ch = o->transform_.children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
  }
  if (!runsHooks_) return;
  ++activationDepth_;
  // Indexing, not references: a nested activation may grow activationScratch_.
  const size_t depth = activationDepth_ - 1;
  for (size_t k = 0; k < activationScratch_[depth].changed.size(); ++k) {
    GameObject* o = activationScratch_[depth].changed[k];
    // Hooks destroy objects only at the end of the frame, so o stays valid here.
    for (size_t i = 0; i < o->components_.size(); ++i) UpdateComponentState(*o->components_[i]);
  }
  --activationDepth_;
}

// Compares the state a component should have with the one its hooks last reported, so repeated
// calls do nothing more. Flags are set before each hook, which keeps a nested call from running
// the same hook twice. OnCreate needs only an active object, so it also runs for a disabled
// component.
void Scene::UpdateComponentState(Component& c) {
  if (!runsHooks_) return;
  GameObject& o = *c.owner_;
  if (o.constructing_) return;
  if (o.activeInHierarchy_ && !c.created_ && !c.destroyPending_) {
    c.created_ = true;
    c.OnCreate();
  }
  // Worked out after OnCreate, so a component that disables itself there is not enabled.
  const bool want = c.enabled_ && o.activeInHierarchy_ && c.created_ && !c.destroyPending_;
  if (want && !c.hookEnabled_) {
    c.hookEnabled_ = true;
    AddToTickLists(c);
    ++enabledCount_;
    // A component disabled and enabled again before its start is still queued, and must not be
    // queued twice.
    if (!c.started_ && !c.queuedForStart_) {
      c.queuedForStart_ = true;
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  } else if (!want && c.hookEnabled_) {
    c.hookEnabled_ = false;
    RemoveFromTickLists(c);
    --enabledCount_;
    c.OnDisable();
  }
  // Only an inactive object stops the routines here; disabling the component alone leaves them
  // running.
  if (!o.activeInHierarchy_) routines_.StopAll(c);
  if (iterating_ == 0) CompactTickLists();
}

void Scene::AddToTickLists(Component& c) {
  for (int h = 0; h < 3; ++h) {
    // A set bit means that the hook is known to be the empty default: with defaultHooks_ 5 (bits 0
    // and 2), only list 1 takes the component.
    if (c.defaultHooks_ & (1 << h)) continue;
    c.tickIndex_[h] = ticks_[h].list.size();
    ticks_[h].list.push_back(&c);
  }
}

void Scene::RemoveFromTickLists(Component& c) {
  for (int h = 0; h < 3; ++h) {
    TickList& t = ticks_[h];
    if (c.tickIndex_[h] < t.list.size() && t.list[c.tickIndex_[h]] == &c) {
      // Nulling instead of erasing keeps the other components' indexes right and a running loop in
      // step.
      t.list[c.tickIndex_[h]] = nullptr;
      t.holes = true;
    }
    c.tickIndex_[h] = SIZE_MAX;
  }
}

// Keeps the enable order: [A, null, B] becomes [A, B] and B's index drops from 2 to 1. Must not
// run during a tick loop, which goes by index.
void Scene::CompactTickLists() {
  for (int h = 0; h < 3; ++h) {
    TickList& t = ticks_[h];
    if (!t.holes) continue;
    size_t w = 0;
    for (size_t r = 0; r < t.list.size(); ++r) {
      Component* c = t.list[r];
      if (!c) continue;
      c->tickIndex_[h] = w;
      t.list[w++] = c;
    }
    t.list.resize(w);
    t.holes = false;
  }
}

void Scene::AddRoot(Transform& t) { roots_.push_back(&t); }

void Scene::RemoveRoot(Transform& t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &t), roots_.end()); }

GameObject* Scene::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (Transform* r : roots_) {
    if (r->gameObject().GetName() != first) continue;
    if (slash == std::string::npos) return &r->gameObject();
    // Roots may share a name, so a failed search below one root moves on to the next.
    if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

bool Scene::PrecedesInTreeOrder(const GameObject& a, const GameObject& b) const {
  if (&a == &b) return false;
  const auto depth = [](const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
  };
  const Transform* x = &a.transform();
  const Transform* y = &b.transform();
  // The deeper one is lifted to the other's depth, then both climb until they are siblings: for
  // R/A/X and R/B, X is lifted to A, and the order of A and B under R decides.
  int dx = depth(x), dy = depth(y);
  while (dx > dy) x = x->parent(), --dx;
  while (dy > dx) y = y->parent(), --dy;
  // An ancestor comes before its descendants.
  if (x == y) return &a.transform() == x;
  while (x->parent() != y->parent()) x = x->parent(), y = y->parent();
  const std::vector<Transform*>& siblings = x->parent() ? x->parent()->children() : roots_;
  for (const Transform* s : siblings) {
    if (s == x) return true;
    if (s == y) return false;
  }
  return false;
}

void Scene::MarkDestroyPending(GameObject& o) {
  o.destroyPending_ = true;
  for (auto& c : o.components_) c->destroyPending_ = true;
  for (Transform* ch : o.transform_.children()) MarkDestroyPending(ch->gameObject());
}

void Scene::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyPending_) return;
  ENG_ASSERT(&object->scene() == this, "Destroy on the wrong scene");
  MarkDestroyPending(*object);
  // Only the top of the subtree is queued; its descendants are already marked, so a later Destroy
  // on one of them returns early.
  pendingObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyPending_) return;
  component->destroyPending_ = true;
  pendingComponents_.emplace_back(component);
}

void Scene::FlushDestroyed() {
  // Destroy hooks may mark more objects, so this repeats until both lists stay empty. Swapping the
  // lists out first lets new marks collect without disturbing the loops.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponents_);
    for (auto& c : comps)
      if (Component* p = c.Get()) DestroyComponentNow(*p);
    destroyScratch_.clear();
    destroyScratch_.swap(pendingObjects_);
    for (auto& o : destroyScratch_)
      if (GameObject* p = o.Get()) DestroyNow(*p);
    destroyScratch_.clear();
  }
  if (iterating_ == 0) CompactTickLists();
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.hookEnabled_) {
    c.hookEnabled_ = false;
    RemoveFromTickLists(c);
    --enabledCount_;
    if (runsHooks_) c.OnDisable();
  }
  if (c.created_ && runsHooks_) c.OnDestroy();
  routines_.StopAll(c);
  if (c.queuedForStart_) {
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &c), startQueue_.end());
    // RunStarts may be stepping through this list by index, so the entry is nulled and not erased.
    std::replace(startScratch_.begin(), startScratch_.end(), &c, static_cast<Component*>(nullptr));
  }
  auto& list = c.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      list.erase(it);  // frees the component; references to it read as empty
      break;
    }
}

void Scene::DestroyNow(GameObject& o) {
  // A copy, because each child removes itself from the parent's list as it is destroyed.
  const std::vector<Transform*> children = o.transform_.children();
  for (Transform* ch : children) DestroyNow(ch->gameObject());
  while (!o.components_.empty()) DestroyComponentNow(*o.components_.back());
  if (Transform* p = o.transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o.transform_), sib.end());
  } else {
    RemoveRoot(o.transform_);
  }
  // Read only now: destroying the children may have moved this object to another slot.
  const size_t idx = o.sceneIndex_;
  ENG_ASSERT(idx < objects_.size() && objects_[idx].get() == &o, "scene index out of step");
  if (idx != objects_.size() - 1) {
    // The last object fills the gap: removing slot 1 of 5 moves the object from slot 4 to slot 1,
    // where its index must follow.
    std::swap(objects_[idx], objects_.back());
    objects_[idx]->sceneIndex_ = idx;
  }
  objects_.pop_back();  // frees the object
}

void Scene::Clear() {
  pendingObjects_.clear();
  pendingComponents_.clear();
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  routines_.StopEverything();
  startQueue_.clear();
  startScratch_.clear();
  for (TickList& t : ticks_) t = TickList{};
  enabledCount_ = 0;
}

void Scene::RunStarts() {
  startScratch_.clear();
  // Components enabled by an OnStart land in the emptied queue and wait for the next call.
  startScratch_.swap(startQueue_);
  for (size_t i = 0; i < startScratch_.size(); ++i) {
    Component* c = startScratch_[i];
    if (!c) continue;
    c->queuedForStart_ = false;
    // A component disabled before its start is dropped here unstarted; enabling it queues it
    // again.
    if (c->hookEnabled_ && !c->started_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  startScratch_.clear();
}

// Calls one hook on its list. Entries enabled during the loop wait for the next one; a
// component whose call reached the empty default leaves the list for good.
template <class Hook>
void Scene::RunTick(int h, Hook hook) {
  ++iterating_;
  std::vector<Component*>& list = ticks_[h].list;
  const size_t n = list.size();
  const uint8_t bit = static_cast<uint8_t>(1 << h);
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->hookEnabled_) continue;
    hook(*c);
    // The hook may have disabled and enabled the component again, giving it a new slot, so the
    // slot is checked before it is nulled. Reading c here relies on destruction waiting for
    // FlushDestroyed.
    if ((c->defaultHooks_ & bit) && c->tickIndex_[h] == i && list[i] == c) {
      list[i] = nullptr;
      c->tickIndex_[h] = SIZE_MAX;
      ticks_[h].holes = true;
    }
  }
  --iterating_;
  if (iterating_ == 0) CompactTickLists();
}

void Scene::RunPhysicsStep() {
  // The number picks both the tick list and the defaultHooks_ bit: list 0 goes with bit value 1,
  // list 1 with 2, list 2 with 4.
  RunTick(0, [](Component& c) { c.OnPhysicsStep(); });
}
void Scene::RunFrame() {
  RunTick(1, [](Component& c) { c.OnFrame(); });
}
void Scene::RunLateFrame() {
  RunTick(2, [](Component& c) { c.OnLateFrame(); });
}

}  // namespace eng
