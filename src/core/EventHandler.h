// Handlers for the event hub: a method bound to an object, or a callable with an explicit identity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

// A handler taking Args. Two handlers are the same handler when they have the same owner and
// the same identity: for a bound method, the bytes of the member-function pointer; for a
// callable, the key given at creation. Copying a handler never allocates.
template <class... Args>
class BoundHandler {
 public:
  // obj->*method, called with the event's arguments. obj is the owner, as passed; it must
  // outlive its registrations (whoever registers unregisters before obj goes away).
  template <class C, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, C*, const Args&...>
  static BoundHandler Bind(C* obj, Method method) {
    static_assert(sizeof(Method) <= kKeyBytes, "member-function pointer larger than the handler key");
    BoundHandler h;
    h.owner_ = obj;
    h.kind_ = Kind::Method;
    std::memcpy(h.key_.data(), &method, sizeof(Method));
    h.call_ = &CallMethod<C, Method>;
    return h;
  }

  // A callable (a lambda, a free function) identified by owner and key: a second handler made
  // with the same owner and key is the same handler, whatever its callable. Allocates once.
  static BoundHandler FromLambda(const void* owner, std::uintptr_t key, std::function<void(const Args&...)> fn) {
    BoundHandler h;
    h.owner_ = owner;
    h.kind_ = Kind::Callable;
    std::memcpy(h.key_.data(), &key, sizeof key);
    h.fn_ = std::make_shared<const std::function<void(const Args&...)>>(std::move(fn));
    h.call_ = &CallFunction;
    return h;
  }

  void operator()(const Args&... args) const { call_(*this, args...); }

  const void* Owner() const { return owner_; }

  friend bool operator==(const BoundHandler& a, const BoundHandler& b) {
    return a.owner_ == b.owner_ && a.kind_ == b.kind_ && a.key_ == b.key_;
  }

 private:
  enum class Kind : unsigned char { Method, Callable };
  static constexpr std::size_t kKeyBytes = 3 * sizeof(void*);

  template <class C, class Method>
  static void CallMethod(const BoundHandler& h, const Args&... args) {
    Method method;
    std::memcpy(&method, h.key_.data(), sizeof(Method));
    std::invoke(method, static_cast<C*>(const_cast<void*>(h.owner_)), args...);
  }
  static void CallFunction(const BoundHandler& h, const Args&... args) { (*h.fn_)(args...); }

  const void* owner_ = nullptr;
  Kind kind_ = Kind::Method;
  std::array<unsigned char, kKeyBytes> key_{};
  void (*call_)(const BoundHandler&, const Args&...) = nullptr;
  std::shared_ptr<const std::function<void(const Args&...)>> fn_;
};

// Handler of a plain event (no argument).
using EventHandler = BoundHandler<>;
// Handler of a typed event: receives the value as const T&.
template <class T>
using TypedHandler = BoundHandler<T>;
