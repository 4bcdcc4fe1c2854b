#include "platform/runtime/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

using Slot = ObjectRegistry::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stands for the null id
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& table() {
  static Table* t = new Table();  // outlives every static that may still hold objects at exit
  return *t;
}

}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

void Object::MarkDestroyed() { ObjectRegistry::MarkDying(id_); }

size_t ObjectRegistry::LiveCount() { return table().live; }

ObjectId ObjectRegistry::Register(Object* object) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    slots_ = t.slots.data();
    slotCount_ = t.slots.size();
  }
  Slot& s = t.slots[index];
  s.object = object;
  s.dying = false;
  ++t.live;
  return {index, s.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Table& t = table();
  Slot& s = t.slots[id.index];
  s.object = nullptr;
  s.dying = false;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

void ObjectRegistry::MarkDying(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation == id.generation) s.dying = true;
}

void FailDeadReference(const char* typeName) {
  std::fprintf(stderr, "fatal: used a reference to a destroyed or missing %s\n", typeName);
  std::abort();
}

}  // namespace engine
