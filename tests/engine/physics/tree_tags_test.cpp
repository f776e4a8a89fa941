// [Physics][Broadphase] A broadphase tree's tag summary says "no pair here"
// only when no entry in it could pair with the newcomer, however entries
// with the same tags come and go: a wrong "no" would lose a trigger report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/layered_broadphase.h"

namespace gs::test {
namespace {

using physics_detail::PairRole;
using physics_detail::tagBitOf;
using physics_detail::tagsMayPair;
using physics_detail::TreeTags;

// Small hashes map to their own bits, so these tags never share one.
const std::uint64_t kPlayer = tagBitOf(1), kFood = tagBitOf(2), kLimb = tagBitOf(3);

PairRole role(std::uint64_t tags, std::uint64_t wants = 0) {
  PairRole r;
  r.tagBits = tags;
  r.wantsTags = wants;
  return r;
}

TEST(TreeTags, ShouldAgreeWithThePairTestOfEveryEntry) {
  ASSERT_NE(kPlayer, kFood);
  ASSERT_NE(kFood, kLimb);
  struct Case {
    std::string what;
    std::vector<PairRole> entries;
    PairRole newcomer;
  };
  const std::vector<Case> cases = {
      {"a hand that reports the player, among limbs", {role(kLimb), role(kLimb | kFood)}, role(kLimb, kPlayer)},
      {"a hand that reports the player, with the player", {role(kLimb), role(kPlayer)}, role(kLimb, kPlayer)},
      {"the player among hands that report only food", {role(kLimb, kFood), role(kLimb, kFood)}, role(kPlayer)},
      {"food among hands that report food", {role(kLimb, kFood)}, role(kFood)},
      {"the player near one hand that reports everything", {role(kLimb, kFood), role(kLimb)}, role(kPlayer)},
      {"a sensor for food and the player among limbs", {role(kLimb), role(kLimb)}, role(kLimb, kFood | kPlayer)},
      {"a sensor for everything among hands for food", {role(kLimb, kFood)}, role(kLimb)},
      {"an empty tree", {}, role(kPlayer)},
  };
  for (const Case& c : cases) {
    TreeTags tree;
    bool anyPairs = false;
    for (const PairRole& e : c.entries) {
      tree.add(e);
      anyPairs = anyPairs || tagsMayPair(c.newcomer, e);
    }
    // A "maybe" where no single entry pairs is allowed; a "no" where one does is not.
    if (anyPairs) EXPECT_TRUE(tree.mayPairWith(c.newcomer)) << c.what;
    else EXPECT_FALSE(tree.mayPairWith(c.newcomer)) << c.what;
  }
}

TEST(TreeTags, ShouldKeepATagWhileAnyEntryCarriesItAndDropItAfterTheLast) {
  TreeTags tree;
  const PairRole hand = role(kLimb, kPlayer);
  const PairRole player = role(kPlayer);
  const PairRole body = role(kPlayer | kFood);  // a body: the tags of all its colliders
  tree.add(player);
  tree.add(body);
  tree.remove(player);
  EXPECT_TRUE(tree.mayPairWith(hand)) << "the body still carries the player's tag";
  tree.remove(body);
  EXPECT_FALSE(tree.mayPairWith(hand));
  EXPECT_FALSE(tree.mayPairWith(role(kLimb, kFood))) << "every bit of the body went with it";

  // Entries that want tags: the last one that wanted everything leaving
  // leaves only those that want food.
  tree.add(role(kLimb));
  tree.add(role(kLimb, kFood));
  EXPECT_TRUE(tree.mayPairWith(player));
  tree.remove(role(kLimb));
  EXPECT_FALSE(tree.mayPairWith(player));
  EXPECT_TRUE(tree.mayPairWith(role(kFood)));
}

}  // namespace
}  // namespace gs::test
