// A scene object: name, tag, layer, active flag, transform and components.
//
// Scene objects are owned by the world. Create them with World::create or by
// loading scene data and templates; remove them with World::destroy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace gs {

class World;
class Scene;

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  // The scene this object belongs to (the one of its root); the world's
  // persistent scene for objects kept across scene changes.
  Scene* scene() const;
  // Keeps this object's root (and so this object) alive across scene loads.
  void keepAcrossScenes();
  bool destroyed() const { return destroyed_; }

  // Components.
  template <class T>
  T& addComponent();
  Component* addComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The hooks (hook::k...) of the component at that index of components():
  // a pass looking for the components with a hook reads these, not every
  // component (each a cache line of its own in a crowd).
  std::uint32_t hooksOfComponent(std::size_t index) const { return componentHookBits_[index]; }
  // Every hook (hook::k...) that some component ever attached here overrides.
  // It only grows, so a system may drop work for objects that cannot listen
  // and take it up again when World::objectTraitsGeneration() moves on.
  std::uint32_t componentHooks() const { return componentHooks_; }
  // The chain bits (ComponentType::chainBits) of every component ever
  // attached here: a search for a type skips an object whose bits lack the
  // type's own bit without looking at its components. It only grows.
  std::uint64_t componentTypeBits() const { return componentTypeBits_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  Component* getComponent(const ComponentType& type) const;

 private:
  friend class World;
  friend class Transform;
  friend class SceneBuilder;

  Component& attach(std::unique_ptr<Component> component, const ComponentType& type);
  // Brings components to life after this object (and its parents) became
  // active in the hierarchy, or takes them down after it became inactive.
  void refreshActiveInHierarchy();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  std::uint64_t componentTypeBits_ = 0;
  // Set while scene data is being applied: no lifecycle calls until done.
  bool constructing_ = false;
  int sceneHandle_ = 0;
  std::size_t worldSlot_ = 0;
  std::uint32_t componentHooks_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::uint32_t> componentHookBits_;  // by index of components_
};

template <class T>
T& SceneObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>, "addComponent takes a component type");
  return static_cast<T&>(attach(std::make_unique<T>(), T::staticType()));
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children())
    for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* found = t->gameObject().getComponent<T>()) return found;
  return nullptr;
}

}  // namespace gs
