// Authored events: lists of actions bound in data (target + operation + optional
// argument), invoked from code, plus listeners added by code.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/TypeInfo.h"

namespace eng {

// One bound action. `type` is the type named in the data (the target is an instance of
// it); `opOwner` is the type that declared the operation.
struct AuthoredAction {
  Ref<Object> target;
  const TypeInfo* type = nullptr;
  const TypeInfo* opOwner = nullptr;
  const OpInfo* op = nullptr;
  ArgValue arg;

  void Call(const void* dynamicArg, std::type_index dynamicType) const {
    Object* t = target.Get();
    if (!t || !op) return;
    void* self = type->Upcast(type->fromObject(t), *opOwner);
    if (self) op->invoke(self, arg, dynamicArg, dynamicType);
  }
  void Remap(const RemapTable& table) {
    if (Object* o = table.Find(target.Get())) target = o;
    if (arg.kind == ArgValue::Kind::Ref)
      if (Object* o = table.Find(arg.ref.Get())) arg.ref = o;
  }
};

class AuthoredEventBase {
 public:
  // Number of actions bound in data.
  size_t BoundCount() const { return actions_.size(); }
  std::vector<AuthoredAction>& actions() { return actions_; }
  const std::vector<AuthoredAction>& actions() const { return actions_; }
  void Remap(const RemapTable& table) {
    for (AuthoredAction& a : actions_) a.Remap(table);
  }

 protected:
  std::vector<AuthoredAction> actions_;
};

template <class... Args>
class AuthoredEvent;

// An event without argument.
template <>
class AuthoredEvent<> : public AuthoredEventBase {
 public:
  using Listener = std::function<void()>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke() const {
    for (size_t i = 0; i < actions_.size(); ++i) actions_[i].Call(nullptr, typeid(void));
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
  }

 private:
  std::vector<Listener> listeners_;
};

// An event carrying one argument: bound operations without an authored argument that
// take a T receive the event's value.
template <class T>
class AuthoredEvent<T> : public AuthoredEventBase {
 public:
  using Listener = std::function<void(const T&)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(const T& value) const {
    for (size_t i = 0; i < actions_.size(); ++i) actions_[i].Call(&value, typeid(T));
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](value);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace eng
