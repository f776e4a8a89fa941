// Identity and weak references for every live engine object.
//
// Each scene object, component and shared asset that the game can point at
// derives from Object and gets an integer identity at construction; the
// scene registry keys its maps by it. Ids are never reused within a run.
// Ref<T> is the weak link between objects: it reads as null once its target
// has been destroyed, so a zombie holding its target never dangles.
#pragma once

#include <cstdint>
#include <type_traits>

namespace gs {

using ObjectId = int;

namespace detail {
// The life table: one generation per slot, a slot per live object. An
// object keeps the generation its slot had when it took it; destroying it
// moves the slot's generation on, so every reference made before reads
// null, and the slot goes to the next object made. Plain data, so it is
// there before any object (even a static one) is made.
struct LifeTable {
  std::uint32_t* generations = nullptr;
  std::uint32_t size = 0;       // slots ever handed out
  std::uint32_t capacity = 0;
  std::uint32_t* freeSlots = nullptr;
  std::uint32_t freeCount = 0;
  std::uint32_t freeCapacity = 0;
};
inline constinit LifeTable g_lives;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // False from the moment the object is destroyed.
  bool alive() const { return detail::g_lives.generations[slot_] == generation_; }

  // What a weak reference keeps of its target: its slot in the life table
  // and the generation it lives under.
  std::uint32_t lifeSlot() const { return slot_; }
  std::uint32_t lifeGeneration() const { return generation_; }

 protected:
  // Called when the object is destroyed: every Ref to it reads null from now on.
  void severReferences();

 private:
  ObjectId id_;
  std::uint32_t slot_;
  std::uint32_t generation_;
};

// A weak reference checks one entry of a small, dense table rather than a
// shared flag block of its own: a zombie's bones are read through these
// every frame, and a block per bone was a cache miss per bone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  T* get() const { return ptr_ && detail::g_lives.generations[slot_] == generation_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (!target) return;
    const Object* o = static_cast<const Object*>(target);
    slot_ = o->lifeSlot();
    generation_ = o->lifeGeneration();
  }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace gs
