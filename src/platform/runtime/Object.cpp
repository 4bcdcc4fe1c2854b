/*
 * Gives each object a slot for its lifetime and makes its id stop resolving in two stages.
 * Construction takes a slot, marking hides the object while its memory still stands, and
 * destruction frees the slot under a new generation.
 */
#include "platform/runtime/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

using ObjectSlot = ObjectRegistry::Slot;

struct ObjectTable {
  std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 stands for the null id
  std::vector<uint32_t> free;
  size_t live = 0;
};

ObjectTable& objectTable() {
  static ObjectTable* t = new ObjectTable();  // outlives every static that may still hold objects at exit
  return *t;
}

}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

void Object::MarkDestroyed() { ObjectRegistry::MarkDying(id_); }

size_t ObjectRegistry::LiveCount() { return objectTable().live; }

ObjectId ObjectRegistry::Register(Object* object) {
  ObjectTable& t = objectTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(ObjectSlot{});
    // Growth may move the array, so the pointer and count that Resolve reads are renewed here;
    // reusing a freed slot changes neither.
    slots_ = t.slots.data();
    slotCount_ = t.slots.size();
  }
  ObjectSlot& s = t.slots[index];
  s.object = object;
  s.dying = false;
  ++t.live;
  return {index, s.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  ObjectTable& t = objectTable();
  ObjectSlot& s = t.slots[id.index];
  s.object = nullptr;
  s.dying = false;
  // Outdates every id handed out for this slot: {5, 1} stops matching once slot 5 is at 2. On
  // overflow it skips 0, the generation of a default id.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

void ObjectRegistry::MarkDying(ObjectId id) {
  ObjectTable& t = objectTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  ObjectSlot& s = t.slots[id.index];
  // A stale id must not mark the slot's next occupant.
  if (s.generation == id.generation) s.dying = true;
}

void FailDeadReference(const char* typeName) {
  std::fprintf(stderr, "fatal: used a reference to a destroyed or missing %s\n", typeName);
  std::abort();
}

}  // namespace engine
