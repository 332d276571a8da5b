// Templates (object trees in data) and copying them into a scene.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"

namespace eng {

class Scene;

// The loaded templates. They live in a scene of their own that never runs hooks.
class Templates {
 public:
  static Scene& Store();
  static GameObject* Find(const std::string& name);
  // The file a template was read from, for checks made after loading; empty when unknown.
  static std::string FileOf(const std::string& name);
  // Loads every *.json of the folder; each file holds one object tree whose "name" is the
  // template's name. Templates may contain instances of other templates. Throws DataError.
  static void LoadFolder(const std::string& folder);
  // The two halves of LoadFolder. Queued templates are built on first use (Find), so data
  // assets loaded between the two calls may refer to them ("@Name"), and they to the assets.
  static void QueueFolder(const std::string& folder);
  static void BuildQueued();
  // Loads templates from JSON text: one object tree, or an array of them.
  static void LoadText(const std::string& text, const std::string& file);
  static void ResetForTests();
};

// Copies `original` and its subtree (objects, components and their authored fields) into
// `scene` under `parent`. References inside the copied tree are remapped to the copy.
// The copy keeps the original's local pose unless a world pose is given. Creation and
// enable hooks of the copy run in tree order before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// The same for a component: returns the copy's component that corresponds to `original`.
template <class T>
T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr);

// Implementation detail shared by the loaders: copies a tree without running hooks.
class RemapTable;
GameObject* CloneTreeForBuild(const GameObject& original, Scene& scene, Transform* parent, RemapTable& table);

template <class T>
T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  GameObject& src = original.gameObject();
  const auto& comps = src.components();
  size_t index = 0;
  for (; index < comps.size(); ++index)
    if (comps[index].get() == &original) break;
  GameObject* copy = Instantiate(src, position, rotation, parent);
  if (!copy || index >= copy->components().size()) return nullptr;
  return dynamic_cast<T*>(copy->components()[index].get());
}

}  // namespace eng
