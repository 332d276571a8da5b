// Base of everything a reference can point at, and references that read as empty once
// their target is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Assert.h"

namespace eng {

class TypeInfo;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// Scene objects, components and data assets. An object is named and knows whether it
// is still alive; the memory of a destroyed object is freed at the end of the frame
// in which it was destroyed, and references to it read as empty from then on.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  // The registered type of this object (components, assets); null for unregistered ones.
  virtual const TypeInfo* Type() const { return nullptr; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::string name_;
  std::shared_ptr<LifeToken> life_;
};

// A reference to an object (or to anything that exposes Life()) that reads as empty
// once the target has been destroyed. Copying a reference is cheap; it never keeps the
// target alive.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The target, or null when unset or destroyed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    ENG_ASSERT(p != nullptr, "use of an empty reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator!=(const Ref& o) const { return Get() != o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator!=(const T* p) const { return Get() != p; }
  // True when the reference was set once, even if the target is gone now.
  bool WasAssigned() const { return life_ != nullptr; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace eng
