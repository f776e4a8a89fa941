// [World][Find] Finding components of a type across the world: registered
// types and their subclasses, subclasses without a type of their own,
// interfaces, inactive objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/world.h"

namespace gs::test {
namespace {

class Weapon : public Component {
  GS_COMPONENT(Weapon, Component)
};
class Rifle final : public Weapon {
  GS_COMPONENT(Rifle, Weapon)
};
// No type of its own: the registry sees a Weapon.
class Pistol final : public Weapon {};
// An interface some components carry, unknown to the registry.
struct Loud {
  virtual ~Loud() = default;
};
class Siren final : public Component, public Loud {
  GS_COMPONENT(Siren, Component)
};

template <class T>
std::vector<std::string> namesOf(const World& world, bool includeInactive) {
  std::vector<std::string> names;
  for (T* found : world.findObjectsOfType<T>(includeInactive))
    names.push_back(dynamic_cast<Component*>(found)->gameObject().name());
  return names;
}

TEST(Find, ShouldFindEveryComponentThatIsOfTheTypeAskedFor) {
  World world{ProjectSettings::project()};
  world.create("weapon").addComponent<Weapon>();
  world.create("rifle").addComponent<Rifle>();
  world.create("pistol").addComponent<Pistol>();
  world.create("siren").addComponent<Siren>();
  SceneObject& stored = world.create("stored rifle");
  stored.addComponent<Rifle>();
  stored.setActive(false);

  using Names = std::vector<std::string>;
  EXPECT_EQ(namesOf<Weapon>(world, false), (Names{"weapon", "rifle", "pistol"}));
  EXPECT_EQ(namesOf<Rifle>(world, false), (Names{"rifle"}));
  EXPECT_EQ(namesOf<Rifle>(world, true), (Names{"rifle", "stored rifle"}));
  EXPECT_EQ(namesOf<Pistol>(world, false), (Names{"pistol"}));
  EXPECT_EQ(namesOf<Loud>(world, false), (Names{"siren"}));
  EXPECT_EQ(namesOf<Siren>(world, false), (Names{"siren"}));

  // Every object has its transform; with the stored one, ten components in all.
  EXPECT_EQ(world.findObjectsOfType<Transform>().size(), 4u);
  EXPECT_EQ(world.findObjectsOfType<Component>(true).size(), 10u);

  EXPECT_EQ(world.findObjectOfType<Pistol>(), world.findObjectsOfType<Pistol>().front());
  EXPECT_EQ(world.findObjectOfType<Rifle>(), world.findObjectsOfType<Rifle>().front());
  EXPECT_EQ(world.findObjectOfType<Loud>(), world.findObjectsOfType<Loud>().front());
}

}  // namespace

GS_REGISTER_COMPONENT(Weapon)
GS_REGISTER_COMPONENT(Rifle)
GS_REGISTER_COMPONENT(Siren)

}  // namespace gs::test
