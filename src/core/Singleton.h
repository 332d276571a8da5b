// Single-instance access to a manager component through its type.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/TypeInfo.h"

// Base of the single-instance components: `RestaurantManager::Instance()`.
template <class T>
class Singleton : public eng::Component {
 public:
  // 1. An empty or destroyed stored instance (destroyed this frame included, so a level
  //    swapped in the middle of a frame hands out its own managers at once) is replaced by
  //    an active component of type T found in the loaded scene.
  // 2. When none is found, a new scene object named after the type receives a new T.
  // 3. The stored instance is returned; it stays in use until it is destroyed.
  static T* Instance() {
    if (!m_instance || m_instance->IsDestroyPending()) {
      eng::Scene* scene = eng::Scene::Active();
      ENG_ASSERT(scene != nullptr, "Singleton::Instance needs an active scene");
      T* found = scene->FindObjectOfType<T>();
      if (!found) {
        eng::GameObject* o = scene->CreateObject(TypeName());
        found = o->AddComponent<T>();
      }
      m_instance = found;
      eng::ProcessReset::Register(eng::ResetStage::Game, "single instances", &Forget);
    }
    return m_instance.Get();
  }

  // The name of the object made by step 2: the type's registered name.
  static std::string TypeName() {
    const eng::TypeInfo* t = eng::FindTypeInfo(typeid(T));
    return t ? t->name : std::string(typeid(T).name());
  }

 private:
  static void Forget() { m_instance.Reset(); }
  static inline eng::Ref<T> m_instance;
};
