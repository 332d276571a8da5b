// The component type test of every component search: dynamic_cast, remembered per type.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/Component.h"

namespace eng {

namespace detail {

// One remembered answer of "is a component of this most-derived type a T": the address of
// the type's type_info with the answer in the lowest bit (type_info objects are at least
// pointer-aligned). Zero is an empty slot. A single word, so concurrent readers see either
// the old or the new answer, never a torn one.
template <class T>
inline std::atomic<uintptr_t> g_componentCastCache[32];

}  // namespace detail

// Exactly dynamic_cast<T*>(c) (null for null). Whether a most-derived type converts to T
// never changes, so the answer is remembered by the address of typeid(*c): a search that
// rejects a component of another type costs a table look-up instead of a walk of the class
// hierarchy. A collision only evicts an answer, which is then worked out again.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  const uintptr_t key = reinterpret_cast<uintptr_t>(type);
  std::atomic<uintptr_t>& slot = detail::g_componentCastCache<T>[(key >> 4) & 31];
  const uintptr_t seen = slot.load(std::memory_order_relaxed);
  bool is;
  if ((seen & ~uintptr_t{1}) == key) {
    is = (seen & 1) != 0;
  } else {
    is = dynamic_cast<T*>(c) != nullptr;
    slot.store(key | (is ? 1 : 0), std::memory_order_relaxed);
  }
  if (!is) return nullptr;
  // A non-virtual, unambiguous base converts statically; other targets (interfaces a
  // component implements beside Component) keep the dynamic cross-cast.
  if constexpr (std::is_base_of_v<Component, T> && requires(Component* p) { static_cast<T*>(p); })
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace eng
