// [Animation][BonePoses] A skeleton's world poses in one array: parents
// before children, the same to the bit as each transform's own, and kept so
// through local changes, a moved root, bones reparented, added or destroyed,
// and the controller going away.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "anim_fixture.h"

namespace gs::test {
namespace {

// Checks that the array of world poses kept for a skeleton agrees, bit for bit, with what each
// transform reports by itself. The fixture starts a one-clip controller and hands out the array
// that exists after one frame. A test then changes the scene, calls refresh() on the array and
// compares slots with transforms, so the slots are read only as that call leaves them. Equality
// goes through memcmp: 0 and -0 count as different here, though a float comparison would take them
// as equal.
bool sameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every slot holds its transform's world pose exactly, and its parent's
// slot comes before it and holds the transform's parent.
void expectMatchesTransforms(const BonePoses& poses) {
  // Fatal, since slot 0 is read next and an empty array would run the loop zero times and pass. An
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_GT(poses.size(), 0u);
  EXPECT_EQ(poses.parentOf(0), -1);
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const Transform* t = poses.transformAt(i);
    ASSERT_NE(t, nullptr) << "slot " << i;
    EXPECT_EQ(t->bonePoses(), &poses) << t->gameObject().name();
    // The link is checked both ways: a transform that kept its old slot number after others were
    // removed would fail here.
    EXPECT_EQ(t->bonePoseSlot(), i) << t->gameObject().name();
    // Slot 0 is left out because the root's own parent, if it has one, lies outside the array and
    // is marked by -1.
    if (i > 0) {
      int p = poses.parentOf(i);
      ASSERT_GE(p, 0);
      ASSERT_LT(static_cast<std::size_t>(p), i) << "parent after child at " << t->gameObject().name();
      EXPECT_EQ(poses.transformAt(static_cast<std::size_t>(p)), t->parent()) << t->gameObject().name();
    }
    EXPECT_TRUE(sameBits(poses.worldMatrices()[i], t->localToWorld())) << t->gameObject().name();
    EXPECT_TRUE(sameBits(poses.position(i), t->position())) << t->gameObject().name();
    EXPECT_TRUE(sameBits(poses.rotation(i), t->rotation())) << t->gameObject().name();
    EXPECT_TRUE(sameBits(poses.lossyScale(i), t->lossyScale())) << t->gameObject().name();
  }
}

// Counts t itself too, so a leaf gives 1 and an item with one child gives 2.
std::size_t countBelow(const Transform& t) {
  std::size_t n = 1;
  for (const Transform* c : t.children()) n += countBelow(*c);
  return n;
}

class BonePosesTest : public AnimTest {
 protected:
  // The reference is good only while something owns the array; a test that destroys the animator
  // takes a shared_ptr first.
  BonePoses& playing() {
    make(R"({"clips": {"walk": )" + yawClip(1, 120) + R"(},
             "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}]})");
    frames(1);
    EXPECT_NE(animator->bonePoses(), nullptr) << "made by the first animation phase";
    return *animator->bonePoses();
  }
};

TEST_F(BonePosesTest, ShouldHoldEveryTransformBelowTheControllerParentFirstAsEachWorksItOut) {
  BonePoses& poses = playing();
  poses.refresh();
  EXPECT_EQ(poses.transformAt(0), &body->transform());
  // Walking the slots cannot reveal a transform that is missing from the array, so the size is set
  // against a count taken from the hierarchy.
  EXPECT_EQ(poses.size(), countBelow(body->transform()));
  expectMatchesTransforms(poses);
}

TEST_F(BonePosesTest, ShouldStayTheSameAsTheTransformsThroughEveryKindOfChange) {
  struct Case {
    const char* what;
    std::function<void(World&, Transform& root, Transform& hips, Transform& hand)> change;
  };
  const Case cases[] = {
      {"the clip plays on", [](World& w, Transform&, Transform&, Transform&) { w.step(0.3f); }},
      {"the root moves and turns",
       [](World&, Transform& root, Transform&, Transform&) {
         root.setPositionAndRotation({3, 0.5f, -2}, Quat::euler(0, 70, 0));
       }},
      {"the root's parent moves",
       [](World& w, Transform& root, Transform&, Transform&) {
         // The holder is moved before the root is hung on it and scaled afterwards, so the array
         // must follow both a new parent and a later change in a transform it does not hold.
         SceneObject& holder = w.create("Holder");
         holder.transform().setPosition({-4, 1, 9});
         root.setParent(&holder.transform());
         holder.transform().setLocalScale({2, 2, 2});
       }},
      {"a bone is turned by code after the pose",
       [](World&, Transform&, Transform& hips, Transform&) { hips.setLocalRotation(Quat::euler(10, 20, 30)); }},
      {"a bone is scaled", [](World&, Transform&, Transform&, Transform& hand) { hand.setLocalScale({1, 3, 1}); }},
      {"an object is hung on a bone",
       [](World& w, Transform&, Transform&, Transform& hand) {
         SceneObject& held = w.create("Held", &hand);
         held.transform().setLocalPosition({0, 0.2f, 0.1f});
       }},
      {"a bone is taken off the skeleton",
       [](World& w, Transform&, Transform&, Transform& hand) {
         SceneObject& elsewhere = w.create("Elsewhere");
         elsewhere.transform().setPosition({5, 5, 5});
         hand.setParent(&elsewhere.transform());
       }},
      {"a bone is destroyed",
       [](World& w, Transform&, Transform&, Transform& hand) {
         w.destroyNow(&hand.gameObject());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BonePoses& poses = playing();  // a mannequin of its own for each case
    c.change(world, body->transform(), *findBone("Hips"), *findBone("LeftHand"));
    poses.refresh();
    // Counted after the change, so the expected size follows the hierarchy: one more with the held
    // object, fewer once the hand is taken off or destroyed.
    EXPECT_EQ(poses.size(), countBelow(body->transform()));
    expectMatchesTransforms(poses);
    // Lets the controller animate the changed skeleton once more, so trouble that appears only on
    // the next frame is caught too.
    frames(1);
    poses.refresh();
    expectMatchesTransforms(poses);
  }
}

TEST_F(BonePosesTest, ShouldLetGoOfTheBonesWhenTheControllerGoesAndTellThoseHoldingIt) {
  BonePoses& poses = playing();
  // Shared ownership keeps the array alive past its animator, so the calls on it below are valid.
  std::shared_ptr<BonePoses> held = poses.shared_from_this();
  Transform* hips = findBone("Hips");
  // The counter is static, not tied to this one array, so the test compares it with an earlier
  // reading instead of a fixed number.
  std::size_t before = BonePoses::layoutChanges();
  world.destroyNow(animator);
  EXPECT_FALSE(held->attached());
  EXPECT_GT(BonePoses::layoutChanges(), before);
  EXPECT_EQ(hips->bonePoses(), nullptr);
  hips->setLocalPosition({0, 2, 0});  // no array to tell any more
  held->refresh();
  EXPECT_EQ(held->size(), 0u);
}

TEST_F(BonePosesTest, ShouldLeaveAHeldSkeletonToItsOwnArray) {
  BonePoses& outer = playing();
  SceneObject& item = world.create("Item", findBone("RightHand"));
  SceneObject& part = world.create("Part", &item.transform());
  part.transform().setLocalPosition({0, 0.3f, 0});
  // Item and part hang below the right hand, inside the body's hierarchy, yet an array rooted at
  // the item must claim both.
  auto inner = std::make_shared<BonePoses>(item.transform());
  inner->refresh();
  outer.refresh();
  EXPECT_EQ(item.transform().bonePoses(), inner.get());
  EXPECT_EQ(part.transform().bonePoses(), inner.get());
  EXPECT_EQ(inner->size(), 2u);
  // countBelow still walks through the hand into the item and its part, so those two are
  // subtracted.
  EXPECT_EQ(outer.size(), countBelow(body->transform()) - 2);
  expectMatchesTransforms(outer);
  expectMatchesTransforms(*inner);
  // The playing clip turns the bones that carry the item. The inner root's parent is in the other
  // array, and refreshing the inner one alone must still give the right world poses.
  frames(2);
  inner->refresh();
  expectMatchesTransforms(*inner);
}

}  // namespace
}  // namespace gs::test
