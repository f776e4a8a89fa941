// Identity and weak references for every live engine object.
//
// Each scene object, component and shared asset that the game can point at
// derives from Object and gets an integer identity at construction; the
// scene registry keys its maps by it. Ids are never reused within a run.
// Ref<T> is the weak link between objects: it reads as null once its target
// has been destroyed, so a zombie holding its target never dangles.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace gs {

using ObjectId = int;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // False from the moment the object is destroyed.
  bool alive() const { return life_->target != nullptr; }

  // The shared flag weak references watch.
  struct Life {
    Object* target;
  };
  const std::shared_ptr<Life>& life() const { return life_; }

 protected:
  // Called when the object is destroyed: every Ref to it reads null from now on.
  void severReferences();

 private:
  ObjectId id_;
  std::shared_ptr<Life> life_;
};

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

  T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->life() : nullptr;
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Object::Life> life_;
};

}  // namespace gs
