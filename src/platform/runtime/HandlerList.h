#pragma once
// The one event type: an ordered list of handlers raised synchronously.
//
// A handler is a (target, method) pair made with `Handler::Of<&T::Method>(target)`, so removal
// compares both; plain callables may be added where nothing removes them. Adding appends;
// removing deletes the last equal entry and keeps the order; a raise runs the snapshot taken when
// it began, so changes made by a handler take effect from the next raise. Changes swap the whole
// list by compare-and-swap; a raise copies one pointer and allocates nothing. A handler whose
// target component has been destroyed is skipped, behind every listener removing itself.
//
// A component listens through a `Subscription` member (`Listen` returns one): the handler stays
// in the list while the member lives and is removed when the component goes, so no OnDestroy
// pairs a Remove with each Add by hand. The list must outlive the member: a static or process-wide
// list, or one on the component's own object.
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Object.h"

namespace engine {

template <class... Args>
struct BoundHandler {
  void* target = nullptr;
  const void* method = nullptr;  // identifies the method; unique per (class, method)
  void (*invoke)(void* target, Args... args) = nullptr;
  ObjectId liveness;  // set when the target is an engine object

  bool operator==(const BoundHandler& o) const { return target == o.target && method == o.method; }
};

namespace detail {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
// libc++ before 15 (the browser build's) has no std::atomic<std::shared_ptr>; the free functions
// it does have give the same load and compare-and-swap.
template <class T>
class AtomicSharedPtr {
 public:
  explicit AtomicSharedPtr(std::shared_ptr<T> p) : p_(std::move(p)) {}
  std::shared_ptr<T> load(std::memory_order order) const { return std::atomic_load_explicit(&p_, order); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired, std::memory_order order) {
    return std::atomic_compare_exchange_weak_explicit(&p_, &expected, std::move(desired), order,
                                                      std::memory_order_acquire);
  }

 private:
  std::shared_ptr<T> p_;
};
#endif

template <auto Method>
inline constexpr char kMethodTag = 0;

template <class M>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<void (C::*)(A...)> {
  using Class = C;
  using Bound = BoundHandler<A...>;
};
}  // namespace detail

struct Handler {
  template <auto Method, class T>
  static auto Of(T* target) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    using Bound = typename Traits::Bound;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method must belong to the target");
    Bound bound;
    bound.target = static_cast<void*>(target);
    bound.method = &detail::kMethodTag<Method>;
    bound.invoke = [](void* t, auto... args) { (static_cast<T*>(t)->*Method)(args...); };
    if constexpr (std::is_base_of_v<Object, T>) bound.liveness = static_cast<const Object*>(target)->Id();
    return bound;
  }
};

// One handler kept in one list until the subscription is reset, given a new one, or destroyed.
// Holds no allocation: the list, the handler's target and method, and how to remove them.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept { Take(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the handler now (nothing when there is none).
  void Reset() {
    if (remove_ == nullptr) return;
    auto remove = std::exchange(remove_, nullptr);
    if (!owner_ || ObjectRegistry::IsAlive(owner_)) remove(list_, target_, method_);
  }
  bool Active() const { return remove_ != nullptr; }

 private:
  template <class... Args>
  friend class HandlerList;
  using Remover = void (*)(void* list, void* target, const void* method);
  Subscription(void* list, void* target, const void* method, Remover remove)
      : list_(list), target_(target), method_(method), remove_(remove) {}
  void Take(Subscription& other) {
    list_ = other.list_;
    target_ = other.target_;
    method_ = other.method_;
    owner_ = other.owner_;
    remove_ = std::exchange(other.remove_, nullptr);
  }

  void* list_ = nullptr;
  void* target_ = nullptr;
  const void* method_ = nullptr;
  ObjectId owner_;  // the engine object the list belongs to, when it is not process-wide
  Remover remove_ = nullptr;
};

template <class... Args>
class HandlerList {
 public:
  using Bound = BoundHandler<Args...>;
  using Callable = std::function<void(Args...)>;

  HandlerList() : list_(std::make_shared<const std::vector<Entry>>()) {}
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  void Add(const Bound& handler) {
    Update([&](std::vector<Entry>& list) { list.push_back(Entry{handler, nullptr}); });
  }
  // A plain callable; it cannot be removed one by one.
  void Add(Callable callable) {
    auto shared = std::make_shared<const Callable>(std::move(callable));
    Update([&](std::vector<Entry>& list) { list.push_back(Entry{Bound{}, shared}); });
  }
  // Adds the handler for as long as the returned subscription lives.
  [[nodiscard]] Subscription Listen(const Bound& handler) {
    Add(handler);
    return Subscription(this, handler.target, handler.method, [](void* list, void* target, const void* method) {
      Bound bound;
      bound.target = target;
      bound.method = method;
      static_cast<HandlerList*>(list)->Remove(bound);
    });
  }
  // The same, for a list that is a member of `owner` (a button's OnClick, the car's OnDie): once
  // the owner is gone the list went with it, and the subscription removes nothing.
  [[nodiscard]] Subscription Listen(const Bound& handler, const Object& owner) {
    Subscription subscription = Listen(handler);
    subscription.owner_ = owner.Id();
    return subscription;
  }
  void Remove(const Bound& handler) {
    Update([&](std::vector<Entry>& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->callable && it->bound == handler) {
          list.erase(std::next(it).base());
          return;
        }
      }
    });
  }
  void Clear() {
    Update([](std::vector<Entry>& list) { list.clear(); });
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = list_.load(std::memory_order_acquire);
    for (const Entry& e : *snapshot) {
      if (e.callable) {
        (*e.callable)(args...);
      } else if (!e.bound.liveness || ObjectRegistry::IsAlive(e.bound.liveness)) {
        e.bound.invoke(e.bound.target, args...);
      }
    }
  }

  size_t Count() const { return list_.load(std::memory_order_acquire)->size(); }
  // Handlers whose target engine object is gone: a listener that did not remove itself.
  size_t CountDead() const {
    size_t dead = 0;
    for (const Entry& e : *list_.load(std::memory_order_acquire)) {
      dead += !e.callable && e.bound.liveness && !ObjectRegistry::IsAlive(e.bound.liveness);
    }
    return dead;
  }
  bool Contains(const Bound& handler) const {
    auto snapshot = list_.load(std::memory_order_acquire);
    for (const Entry& e : *snapshot) {
      if (!e.callable && e.bound == handler) return true;
    }
    return false;
  }

 private:
  struct Entry {
    Bound bound;
    std::shared_ptr<const Callable> callable;
  };

  template <class Change>
  void Update(Change&& change) {
    std::shared_ptr<const std::vector<Entry>> current = list_.load(std::memory_order_acquire);
    for (;;) {
      auto next = std::make_shared<std::vector<Entry>>(*current);
      change(*next);
      std::shared_ptr<const std::vector<Entry>> replacement = std::move(next);
      if (list_.compare_exchange_weak(current, replacement, std::memory_order_acq_rel)) return;
    }
  }

  detail::AtomicSharedPtr<const std::vector<Entry>> list_;
};

}  // namespace engine
