// The record graph as game code uses it: objects built from a layout start at
// their defaults, members are set and read by name with their declared types,
// and lookups of the wrong kind give nothing rather than a wrong value.
#include "engine/serial/record_graph.h"

#include <gtest/gtest.h>

#include "engine/serial/class_layout.h"

namespace gs::serial {
namespace {

// Exercises ClassLayout, ClassObject, Graph and MemberType without any stream. This layout has a
// member for each of five primitive types, a primitive array and a class array; the object tests
// build a fresh object from it, so no state passes between them. The remaining tests cover node
// lookup and the naming of array types.
const ClassLayout kLayout{"Sample",
                          {{"flag", MemberType::of(PrimitiveType::Boolean)},
                           {"count", MemberType::of(PrimitiveType::Int32)},
                           {"big", MemberType::of(PrimitiveType::Int64)},
                           {"volume", MemberType::of(PrimitiveType::Single)},
                           {"when", MemberType::of(PrimitiveType::DateTime)},
                           {"levels", MemberType::arrayOf(PrimitiveType::Boolean)},
                           {"wp", MemberType::arrayOfClass("WeaponPower")}}};

TEST(RecordGraph, ObjectsFromALayoutStartAtTheirDefaultsInLayoutOrder) {
  const ClassObject object = kLayout.makeObject();
  ASSERT_EQ(object.members.size(), kLayout.members.size());
  for (std::size_t i = 0; i < kLayout.members.size(); ++i) {
    EXPECT_EQ(object.members[i].name, kLayout.members[i].name);
    EXPECT_EQ(object.members[i].type, kLayout.members[i].type);
  }
  EXPECT_EQ(object.get<bool>("flag"), false);
  EXPECT_EQ(object.get<std::int32_t>("count"), 0);
  EXPECT_EQ(object.get<std::int64_t>("big"), 0);
  EXPECT_EQ(object.get<float>("volume"), 0.0f);
  EXPECT_EQ(object.get<DateTime>("when"), DateTime{});
  // get<Reference> wraps its result in an optional, so a member holding a null reference can be
  // told from a missing one; reference() gives a null reference in both cases.
  EXPECT_EQ(object.get<Reference>("levels"), std::optional<Reference>(Reference{}));
  EXPECT_EQ(object.reference("levels"), Reference{});
}

TEST(RecordGraph, SetAcceptsOnlyAValueOfTheDeclaredType) {
  ClassObject object = kLayout.makeObject();
  EXPECT_TRUE(object.set("count", 42));
  EXPECT_TRUE(object.set("levels", NodeId{3}));
  EXPECT_FALSE(object.set("count", true));
  // 7 would fit an Int32, but set does not convert between integer widths.
  EXPECT_FALSE(object.set("count", std::int64_t{7}));
  EXPECT_FALSE(object.set("flag", NodeId{1}));
  // Member names are case-sensitive.
  EXPECT_FALSE(object.set("Count", 1));
  // The refused calls above must leave the earlier values in place: count is still 42, not 7 or 1.
  EXPECT_EQ(object.get<std::int32_t>("count"), 42);
  EXPECT_EQ(object.reference("levels"), Reference{NodeId{3}});
  EXPECT_EQ(object.get<bool>("flag"), false);
}

TEST(RecordGraph, GettersOfTheWrongKindOrAMissingMemberGiveNothing) {
  const ClassObject object = kLayout.makeObject();
  EXPECT_EQ(object.get<bool>("count"), std::nullopt);
  EXPECT_EQ(object.get<float>("big"), std::nullopt);
  EXPECT_EQ(object.get<std::int32_t>("missing"), std::nullopt);
  // A member that is no reference reads as a null reference, so callers cannot use reference() to
  // check a member's type.
  EXPECT_EQ(object.reference("count"), Reference{});
}

TEST(RecordGraph, NodeLookupChecksKindAndRange) {
  Graph graph;
  const NodeId bools = graph.add(BoolArray{{true}});
  EXPECT_NE(graph.get<BoolArray>(bools), nullptr);
  EXPECT_EQ(graph.get<Int32Array>(bools), nullptr);
  // A null reference and an id past the end both give a null pointer, just as a node of the wrong
  // kind does.
  EXPECT_EQ(graph.get<BoolArray>(Reference{}), nullptr);
  EXPECT_EQ(graph.get<BoolArray>(NodeId{9}), nullptr);
  // No root was set and the one node is an array, so there is no root object to return.
  EXPECT_EQ(graph.rootObject(), nullptr);
}

TEST(RecordGraph, ArrayOfClassTypesNameTheirElementClass) {
  // The [] suffix is part of className, and arrayElementClass takes it off again; for a plain
  // class it returns an empty string.
  EXPECT_EQ(MemberType::arrayOfClass("WeaponPower").className, "WeaponPower[]");
  EXPECT_EQ(MemberType::arrayOfClass("WeaponPower").arrayElementClass(), "WeaponPower");
  EXPECT_EQ(MemberType::classNamed("WeaponPower").arrayElementClass(), "");
  EXPECT_EQ(MemberType::arrayOf(PrimitiveType::Int32).describe(), "Int32[]");
}

}  // namespace
}  // namespace gs::serial
