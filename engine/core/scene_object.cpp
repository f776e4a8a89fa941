// Scene objects: activation and the component lifecycle they drive.
#include "engine/core/scene_object.h"

#include "engine/core/description.h"
#include "engine/core/world.h"

namespace gs {

// Turns changes in an object's active state and component set into lifecycle calls. Attaching a
// component and activating an object climb the same ladder: created once, then live with
// onEnabled, then linked into the world's hook lists and queued for onStart.
// refreshActiveInHierarchy handles this object's components and then its children, so a change
// reaches the subtree. components_ and componentHookBits_ run in parallel and must change
// together, with the transform at index 0.
SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  t->created_ = true;
  transform_ = t.get();
  componentTypeBits_ = t->componentType().chainBits();
  componentHookBits_.push_back(t->hooks_);
  components_.push_back(std::move(t));
}

// Popping from the back destroys components in reverse order of attachment, so the transform
// outlives the others.
SceneObject::~SceneObject() {
  // Components go first, while their object still exists.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

Scene* SceneObject::scene() const {
  // Only the root's handle counts; a child's own sceneHandle_ may be stale.
  return &world_.sceneByHandle(transform_->root().gameObject().sceneHandle_);
}

void SceneObject::keepAcrossScenes() {
  transform_->root().gameObject().sceneHandle_ = world_.persistentScene().handle();
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  world_.noteObjectTraitsChanged();
}

void SceneObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  world_.noteObjectTraitsChanged();
}

Component* SceneObject::addComponent(const ComponentType& type) {
  if (!type.creatable()) return nullptr;
  return &type.create(*this);
}

Component* SceneObject::getComponent(const ComponentType& type) const {
  for (const auto& c : components_)
    if (!c->destroying_ && c->componentType().isA(type)) return c.get();
  return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component& c = *component;
  c.owner_ = this;
  c.hooks_ = type.hooks();
  componentTypeBits_ |= type.chainBits();
  // Only a hook bit new to this object moves the generation on: with 0b001 present, a type with
  // 0b011 adds 0b010, while a second such type adds nothing.
  if (type.hooks() & ~componentHooks_) {
    componentHooks_ |= type.hooks();
    world_.noteObjectTraitsChanged();
  }
  componentHookBits_.push_back(c.hooks_);
  components_.push_back(std::move(component));
  if (!constructing_ && activeInHierarchy_ && !destroyed_) {
    c.created_ = true;
    c.onCreated();
    // onCreated may have disabled or destroyed the component or deactivated the object, so all
    // three are tested again.
    if (c.enabled_ && !c.destroying_ && activeInHierarchy_) {
      c.live_ = true;
      c.onEnabled();
      if (c.enabled_ && !c.destroying_) {
        world_.linkHooks(c);
        world_.noteStart(c);
      }
    }
  }
  return c;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
  Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_) && !destroyed_;
  // During construction only the flag is stored; bringToLife later runs the skipped lifecycle
  // calls.
  if (now == activeInHierarchy_ || constructing_) {
    activeInHierarchy_ = now;
    return;
  }
  activeInHierarchy_ = now;
  // Components are visited by index: a hook may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroying_) continue;
    if (now) {
      if (!c.created_) {
        c.created_ = true;
        c.onCreated();
      }
      if (c.enabled_ && !c.live_ && !c.destroying_ && activeInHierarchy_) {
        c.live_ = true;
        c.onEnabled();
        if (c.enabled_ && !c.destroying_) {
          world_.linkHooks(c);
          if (!c.started_) world_.noteStart(c);
        }
      }
    } else {
      world_.stopRoutinesOf(c);
      if (c.live_) {
        c.live_ = false;
        world_.unlinkHooks(c);
        c.onDisabled();
      }
    }
  }
  // A child whose own flag is off gets the same result as before and returns early, leaving its
  // subtree untouched.
  for (std::size_t i = 0; i < transform_->children().size(); ++i)
    transform_->children()[i]->gameObject().refreshActiveInHierarchy();
}

}  // namespace gs
