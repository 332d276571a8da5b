// GameObject: activation and component ownership.
#include "platform/GameObject.h"

#include "platform/Scene.h"

namespace eng {

// Manages a scene object's life: it takes ownership of its components and passes changes of its
// active flag on to the scene.
GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), transform_(*this) {
  SetName(std::move(name));
}

GameObject::~GameObject() {
  for (auto& c : components_) c->MarkDestroyed();
  MarkDestroyed();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.RefreshActivation(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  ENG_ASSERT(component != nullptr, "AddComponent of null");
  Component* c = component.get();
  c->owner_ = this;
  c->SetName(GetName());
  components_.push_back(std::move(component));
  // While a tree is being built the scene is not told of the component, which holds its hooks
  // back.
  if (!constructing_) scene_.UpdateComponentState(*c);
  return c;
}

}  // namespace eng
