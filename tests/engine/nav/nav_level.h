// A small level for the navigation tests: a 40 m square floor, with walls
// and platforms added by each test.
#pragma once

#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"

namespace gs::test {

inline BoxCollider& addBox(World& world, const char* name, Vec3 center, Vec3 size) {
  SceneObject& o = world.create(name);
  o.transform().setPosition(center);
  auto& b = o.addComponent<BoxCollider>();
  b.setSize(size);
  return b;
}

inline void addFloor(World& world, float size = 40) { addBox(world, "Floor", {0, -0.5f, 0}, {size, 1, size}); }

}  // namespace gs::test
