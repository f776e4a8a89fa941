// [Core][Records] A small record of scene data, described once, reads and
// writes every kind of member; members left out keep their values; a key it
// does not have, a value of the wrong kind or a broken rule is an error that
// says which, and leaves the record as it was.
#include <gtest/gtest.h>

#include "engine/core/record_fields.h"
#include "engine/core/world.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

enum class Mood : int { Calm = 0, Angry = 2 };

struct Lamp {
  float range = 5;
  int bulbs = 1;
  bool on = true;
  Mood mood = Mood::Calm;
  std::string label = "lamp";
  Vec3 offset;
  Color tint{1, 1, 1, 1};
  std::vector<int> steps;
  Ref<SceneObject> target;

  static void describe(DescribeRecord<Lamp>& d);
};

// A record inside a record, as a weapon's sound row holds its behaviour.
struct Street {
  std::string name;
  std::vector<Lamp> lamps;
  static void describe(DescribeRecord<Street>& d);
};

}  // namespace
}  // namespace gs::test

namespace gs {
template <>
struct FieldCodec<test::Lamp> : RecordCodec<test::Lamp> {};
template <>
struct FieldCodec<test::Street> : RecordCodec<test::Street> {};
}  // namespace gs

namespace gs::test {
namespace {

void Lamp::describe(DescribeRecord<Lamp>& d) {
  d.called("a lamp")
      .field("range", &Lamp::range)
      .field("bulbs", &Lamp::bulbs)
      .field("on", &Lamp::on)
      .field("mood", &Lamp::mood)
      .field("label", &Lamp::label)
      .field("offset", &Lamp::offset)
      .field("tint", &Lamp::tint)
      .field("steps", &Lamp::steps)
      .field("target", &Lamp::target)
      .check([](const Lamp& l) -> std::string { return l.bulbs >= 0 ? "" : "a lamp needs 0 bulbs or more"; });
}

void Street::describe(DescribeRecord<Street>& d) {
  d.called("a street").field("name", &Street::name).field("lamps", &Street::lamps);
}

class Records : public ::testing::Test {
 protected:
  World world;
  SceneObject& post = world.create("Post");
  IdentityContext ctx{{&post}};
};

TEST_F(Records, EveryKindOfMemberReadsBackWhatItWrites) {
  Json lamp = {{"range", 7.5}, {"bulbs", 3}, {"on", false}, {"mood", 2}, {"label", "porch"},
               {"offset", {0.5, 1, -2}}, {"tint", {1, 0.5, 0.25, 1}}, {"steps", {1, 2, 3}}, {"target", post.id()}};
  expectRecordRoundTrip<Lamp>(lamp, ctx);
  expectRecordRoundTrip<Street>(Json{{"name", "Elm"}, {"lamps", {lamp, {{"bulbs", 0}}}}}, ctx);

  Lamp read;
  ASSERT_EQ(FieldCodec<Lamp>::decode(lamp, read, ctx), "");
  EXPECT_EQ(read.mood, Mood::Angry);
  EXPECT_EQ(read.target.get(), &post);
  EXPECT_EQ(read.offset, (Vec3{0.5f, 1, -2}));
}

TEST_F(Records, MembersLeftOutKeepTheirValues) {
  Lamp lamp;
  lamp.label = "kept";
  ASSERT_EQ(FieldCodec<Lamp>::decode(Json{{"bulbs", 4}}, lamp, ctx), "");
  EXPECT_EQ(lamp.bulbs, 4);
  EXPECT_EQ(lamp.label, "kept");
  EXPECT_FLOAT_EQ(lamp.range, 5);
}

TEST_F(Records, ABrokenRecordSaysWhatIsWrongAndChangesNothing) {
  struct Case {
    Json json;
    std::vector<std::string> expected;  // parts of the message
  };
  const Case cases[] = {
      {Json{{"bulbs", 2}, {"colour", 1}},
       {"unknown member \"colour\" of a lamp", "range, bulbs, on, mood, label, offset, tint, steps, target"}},
      {Json{{"bulbs", 2}, {"range", "far"}}, {"member \"range\" of a lamp: expected a number, got"}},
      {Json{{"bulbs", 2}, {"target", "nowhere"}}, {"member \"target\" of a lamp", "\"nowhere\""}},
      {Json{{"range", 9}, {"bulbs", -1}}, {"a lamp needs 0 bulbs or more"}},
      {Json::array({1, 2}), {"expected a lamp {range, bulbs", "got"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.dump());
    Lamp lamp;
    std::string err = FieldCodec<Lamp>::decode(c.json, lamp, ctx);
    for (const std::string& part : c.expected) EXPECT_NE(err.find(part), std::string::npos) << err;
    EXPECT_EQ(FieldCodec<Lamp>::encode(lamp), FieldCodec<Lamp>::encode(Lamp{}));
  }
  Street street;
  std::string err = FieldCodec<Street>::decode(Json{{"lamps", {{{"bulbs", 1}}, {{"bulbz", 1}}}}}, street, ctx);
  EXPECT_NE(err.find("member \"lamps\" of a street: item 1: unknown member \"bulbz\" of a lamp"), std::string::npos)
      << err;
  EXPECT_TRUE(street.lamps.empty());
}

}  // namespace
}  // namespace gs::test
