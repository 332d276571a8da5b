// A tree of scene objects with the per-frame lists of their enabled components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace eng {

// A scene owns its objects. The active scene is the one the frame loop runs; a second,
// never-running scene holds the loaded templates.
class Scene {
 public:
  explicit Scene(std::string name = "Scene", bool runsHooks = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool runsHooks() const { return runsHooks_; }

  // The scene the frame loop runs (and that Singleton searches). May be null.
  static Scene* Active();
  static void SetActive(Scene* scene);

  // Creates an active object (under parent, or at the root); its hooks run at once.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Creates an object whose hooks are held back until Activate(root) is called on the
  // root of the tree being built. Used by the loaders and by Instantiate.
  GameObject* CreateObjectForBuild(std::string name, Transform* parent);
  // Ends the build of trees made with CreateObjectForBuild: the activation of every tree
  // is settled first, then creation and enable hooks run in tree order, tree after tree —
  // so a hook may find any object of the batch (e.g. a manager in a later root).
  void FinishBuild(GameObject& root);
  void FinishBuild(const std::vector<GameObject*>& roots);

  // Marks for destruction at the end of the frame (the object's subtree with it).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Frees everything marked for destruction: disable and destroy hooks, then memory.
  void FlushDestroyed();
  // Destroys every object now (scene unload).
  void Clear();

  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Looks up an object by a slash-separated path from the root ("Restaurant/Area1").
  GameObject* Find(const std::string& path) const;

  // True when a comes before b in the depth-first tree order that the searches below
  // walk (roots in order, each object before its children); false for a == b. Both must
  // belong to this scene.
  bool PrecedesInTreeOrder(const GameObject& a, const GameObject& b) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* r : roots_)
      if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Transform* r : roots_) r->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // The same search kept as stale-safe references (for lists gathered once and read later).
  template <class T>
  void FindObjectsOfType(std::vector<Ref<T>>& out, bool includeInactive = false) const {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    out.assign(found.begin(), found.end());
  }

  RoutineScheduler& routines() { return routines_; }

  // Frame loop steps.
  void RunStarts();
  void RunPhysicsStep();
  void RunFrame();
  void RunLateFrame();
  size_t enabledComponentCount() const { return enabledCount_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void RefreshActivation(GameObject& object);
  void UpdateComponentState(Component& c);
  void AddRoot(Transform& t);
  void RemoveRoot(Transform& t);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void MarkDestroyPending(GameObject& object);
  // One list per per-frame hook (physics step, frame, late frame), each in enable order,
  // holding the enabled components whose hook is not known to be the empty default.
  struct TickList {
    std::vector<Component*> list;
    bool holes = false;  // entries nulled by disabling, squeezed out when no loop runs
  };
  void AddToTickLists(Component& c);
  void RemoveFromTickLists(Component& c);
  void CompactTickLists();
  template <class Hook>
  void RunTick(int list, Hook hook);
  GameObject* NewObject(std::string name, Transform* parent, bool constructing);

  std::string name_;
  bool runsHooks_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  TickList ticks_[3];
  size_t enabledCount_ = 0;
  int iterating_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startScratch_;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<Ref<GameObject>> destroyScratch_;
  RoutineScheduler routines_;
  struct ActivationScratch {
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack;
  };
  std::vector<ActivationScratch> activationScratch_;
  size_t activationDepth_ = 0;
};

}  // namespace eng
