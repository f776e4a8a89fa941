// Object identities and the life table behind weak references.
#include "engine/core/object.h"

#include <cstdlib>
#include <new>

namespace gs {

namespace {

ObjectId g_nextId = 1;

// Grows one of the table's arrays to hold at least `needed` entries.
void grow(std::uint32_t*& data, std::uint32_t& capacity, std::uint32_t needed) {
  if (needed <= capacity) return;
  std::uint32_t wanted = capacity ? capacity * 2 : 1024;
  while (wanted < needed) wanted *= 2;
  void* moved = std::realloc(data, sizeof(std::uint32_t) * wanted);
  if (!moved) throw std::bad_alloc();
  data = static_cast<std::uint32_t*>(moved);
  capacity = wanted;
}

}  // namespace

Object::Object() : id_(g_nextId++) {
  detail::LifeTable& t = detail::g_lives;
  if (t.freeCount > 0) {
    slot_ = t.freeSlots[--t.freeCount];
  } else {
    grow(t.generations, t.capacity, t.size + 1);
    // Room for every slot to come free, so that a destructor never allocates.
    grow(t.freeSlots, t.freeCapacity, t.size + 1);
    slot_ = t.size++;
    t.generations[slot_] = 0;
  }
  generation_ = t.generations[slot_];
}

Object::~Object() {
  severReferences();
  detail::LifeTable& t = detail::g_lives;
  t.freeSlots[t.freeCount++] = slot_;
}

void Object::severReferences() {
  // Once per object: the slot's generation moves on past this object's.
  std::uint32_t& g = detail::g_lives.generations[slot_];
  if (g == generation_) ++g;
}

}  // namespace gs
