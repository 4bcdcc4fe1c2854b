#pragma once
// Identity for everything the scene owns (scene objects and components), and `Ref<T>`, the weak
// handle other code keeps to them. A handle is a slot index plus a generation, checked on every
// use, so a freed slot that is reused never answers for the old object.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <cstddef>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is the null id
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // False once the object has been marked for destruction, even before its memory is freed.
  bool IsAlive() const;  // inline below, once the registry is declared

 private:
  friend class Scene;  // marks objects when they are destroyed
  void MarkDestroyed();

  ObjectId id_;
};

// The process-wide table behind every `Ref`.
class ObjectRegistry {
 public:
  // Null when freed or marked for destruction. Inline: every Ref use goes through it.
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.generation != id.generation || s.dying) return nullptr;
    return s.object;
  }
  static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
  static size_t LiveCount();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool dying = false;
  };

 private:
  friend class Object;
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static void MarkDying(ObjectId id);

  // The table's slots as of its last growth (it lives in Object.cpp).
  static inline const Slot* slots_ = nullptr;
  static inline size_t slotCount_ = 0;
};

inline bool Object::IsAlive() const { return ObjectRegistry::Resolve(id_) == this; }

[[noreturn]] void FailDeadReference(const char* typeName);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).Id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}

  T* Get() const {
    // Checked here rather than on the class, so a Ref to a type only declared so far can be held.
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> holds scene objects and components");
    return static_cast<T*>(ObjectRegistry::Resolve(id_));
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* object = Get();
    if (!object) FailDeadReference(typeid(T).name());
    return object;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  bool IsSet() const { return static_cast<bool>(id_); }  // assigned once, alive or not
  void Reset() { id_ = {}; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  ObjectId id_;
};

}  // namespace engine
