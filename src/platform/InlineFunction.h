// A move-only callable wrapper that keeps small callables inside itself instead of on the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

// Holds any callable with the given signature. Callables of at most `Capacity` bytes
// (lambdas capturing up to six pointers, or two Refs) whose move cannot throw are stored
// in place: constructing, moving and destroying them never touches the heap. Larger
// callables are moved to the heap once, when the wrapper is built from them.
template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {
    if constexpr (std::is_pointer_v<D>) {
      if (f == nullptr) return;
    }
    if constexpr (kFitsInPlace<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInPlaceOps<D>;
    } else {
      *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
      ops_ = &kHeapOps<D>;
    }
  }
  InlineFunction(InlineFunction&& o) noexcept { TakeFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      TakeFrom(o);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calls the held callable; calling an empty wrapper is a programmer error.
  R operator()(Args... args) const {
    return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
  }
  // Destroys the held callable (and its captures) now.
  void Reset() {
    if (ops_) {
      const Ops* ops = ops_;
      ops_ = nullptr;
      ops->destroy(storage_);
    }
  }
  // True when the held callable was too big (or had a throwing move) and lives on the heap.
  bool IsOnHeap() const { return ops_ && ops_->onHeap; }

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*move)(void* dst, void* src) noexcept;  // move-constructs into dst, destroys src
    void (*destroy)(void* storage) noexcept;
    bool onHeap;
  };

  template <class D>
  static constexpr bool kFitsInPlace = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                       std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static R InvokeInPlace(void* s, Args&&... args) {
    return static_cast<R>((*static_cast<D*>(s))(std::forward<Args>(args)...));
  }
  template <class D>
  static void MoveInPlace(void* dst, void* src) noexcept {
    D* from = static_cast<D*>(src);
    ::new (dst) D(std::move(*from));
    from->~D();
  }
  template <class D>
  static void DestroyInPlace(void* s) noexcept {
    static_cast<D*>(s)->~D();
  }
  template <class D>
  static R InvokeHeap(void* s, Args&&... args) {
    return static_cast<R>((**static_cast<D**>(s))(std::forward<Args>(args)...));
  }
  static void MoveHeap(void* dst, void* src) noexcept { *static_cast<void**>(dst) = *static_cast<void**>(src); }
  template <class D>
  static void DestroyHeap(void* s) noexcept {
    delete *static_cast<D**>(s);
  }

  template <class D>
  static constexpr Ops kInPlaceOps{&InvokeInPlace<D>, &MoveInPlace<D>, &DestroyInPlace<D>, false};
  template <class D>
  static constexpr Ops kHeapOps{&InvokeHeap<D>, &MoveHeap, &DestroyHeap<D>, true};

  void TakeFrom(InlineFunction& o) noexcept {
    if (!o.ops_) return;
    o.ops_->move(storage_, o.storage_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
