// [SceneLoader] Scene data into components, references, events, templates,
// and one clear error per kind of broken data.
#include <gtest/gtest.h>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "probe.h"

namespace gs::test {
namespace {

// Each test runs scene JSON through SceneLoader into its own World, then checks the objects made,
// the error text and the journal, where Probe components leave a line for lifecycle calls. load()
// returns the loader's message, empty on success, so tests compare it with "" before they look
// anything up. The journal lives outside the fixture and is cleared before each test; otherwise
// entries of an earlier test would show up in the comparisons. The broken-data suite below reuses
// the same world and load().
class SceneData : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  // The text must be well-formed JSON, since it is parsed before the loader sees it; the cases
  // here break the content of a scene, not its syntax. "test.json" is just the name that messages
  // carry.
  std::string load(const std::string& text) {
    return SceneLoader::loadSceneJson(world, Json::parse(text), "test.json");
  }
  World world{ProjectSettings::project()};
};

// Object "a" refers to "b" and "pb" before either appears in the list, so references can only be
// resolved once all objects of the scene are known.
TEST_F(SceneData, ShouldApplyFieldsAndResolveReferencesBeforeCreation) {
  std::string err = load(R"({"objects": [
    {"id": "a", "name": "A", "tag": "Player", "layer": "AI Body Part", "position": [1, 2, 3],
     "components": [{"type": "Probe", "id": "pa", "label": "a", "count": 3, "speed": 2.5, "flag": true,
                     "offset": [0, 1, 0], "buddy": "b", "other": "pb", "points": ["b", "a"]}]},
    {"id": "b", "name": "B", "active": false,
     "components": [{"type": "Probe", "id": "pb", "label": "b", "enabled": false}]}
  ]})");
  ASSERT_EQ(err, "");
  SceneObject* a = world.find("A");
  ASSERT_TRUE(a);
  auto* p = a->getComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(a->tag(), "Player");
  // The scene gives the layer by name, the object reports it as a number.
  EXPECT_EQ(a->layer(), 9);
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
  ASSERT_TRUE(p->buddy);
  EXPECT_EQ(p->buddy->name(), "B");
  EXPECT_EQ(p->other->label, "b");
  ASSERT_EQ(p->points.size(), 2u);
  // The order of the list is kept: item 1 is "a", the object that owns the probe, so an object may
  // also refer to itself.
  EXPECT_EQ(&p->points[1]->gameObject(), a);
  // The label was applied before onCreated; the inactive object's component waits.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:created", "a:enabled"}));
}

// A call names an object as its target, and the operation is looked up among that object's
// components. The two calls carry arguments of different kinds, a number and a text.
TEST_F(SceneData, ShouldCallSceneConfiguredEventListeners) {
  ASSERT_EQ(load(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Probe", "label": "a",
       "onPoke": [{"target": "b", "op": "SetCount", "arg": 4}, {"target": "b", "op": "Say", "arg": "hi"}]}]},
    {"id": "b", "name": "B", "components": [{"type": "Probe", "label": "b"}]}
  ]})"), "");
  // invoke() runs both calls before it returns; the results are read without stepping the world.
  world.find("A")->getComponent<Probe>()->onPoke.invoke();
  auto* b = world.find("B")->getComponent<Probe>();
  EXPECT_EQ(b->lastInt, 4);
  EXPECT_EQ(b->lastText, "hi");
}

TEST_F(SceneData, ShouldBuildTemplatesWithLocalIdsAndOverrides) {
  SceneObject* c = SceneLoader::instantiate(world, "crate", {5, 0, 0}, Quat::euler(0, 90, 0));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->transform().position(), (Vec3{5, 0, 0}));
  auto* p = c->getComponent<Probe>();
  ASSERT_TRUE(p->buddy);
  EXPECT_EQ(p->buddy->name(), "Lid");
  // Addresses are compared, not names, because every copy of the crate has a child called "Lid".
  EXPECT_EQ(&p->buddy->transform().parent()->gameObject(), c);
  // Two copies are independent objects.
  SceneObject* d = SceneLoader::instantiate(world, "crate", {}, Quat::identity());
  EXPECT_NE(d->getComponent<Probe>()->buddy.get(), p->buddy.get());

  // Inside a scene, ids of a template are reached through the id of the instance, so "c9/lid" is
  // the lid of this crate alone. Overrides go by "probe" and then by field, which sets count to 9
  // for this instance.
  ASSERT_EQ(load(R"({"objects": [
    {"template": "crate", "id": "c9", "name": "Big Crate", "overrides": {"probe": {"count": 9}}},
    {"id": "x", "name": "X", "components": [{"type": "Probe", "buddy": "c9/lid", "spawn": "crate"}]}
  ]})"), "");
  SceneObject* big = world.find("Big Crate");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->getComponent<Probe>()->count, 9);
  auto* x = world.find("X")->getComponent<Probe>();
  // The search starts at Big Crate because the two crates made above have lids of the same name in
  // this world.
  EXPECT_EQ(x->buddy.get(), &big->transform().find("Lid")->gameObject());
  // The field holds a template, not an object, until instantiate() is called. The copy bears the
  // template's own name, "Crate", as no scene entry renames it.
  SceneObject* spawned = x->spawn.instantiate({0, 0, 2}, Quat::identity());
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->name(), "Crate");
}

// One row of the table below. The expected text is matched as a part of the message, so a row need
// only quote what matters; file is set only where the fault lies in a template.
struct BrokenCase {
  const char* what;
  const char* scene;
  const char* expected;  // part of the one-line message
  const char* file = "test.json";  // the file the message names
};

// SceneData already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BrokenSceneData : public SceneData, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneData, ShouldFailWithOneMessageNamingFileObjectAndFieldAndKeepNothing) {
  const BrokenCase& c = GetParam();
  // Counted before the load, so the comparison holds for whatever the world contains at the start.
  std::size_t before = world.objectCount();
  std::string err = load(c.scene);
  EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
  EXPECT_NE(err.find(c.file), std::string::npos) << err;
  // Names from the scene are quoted in the message, so a line break inside one must be escaped;
  // the "A\nB" row tests this.
  EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
  EXPECT_EQ(world.objectCount(), before) << "a failed load leaves nothing behind";
  EXPECT_TRUE(journal().empty()) << "no lifecycle call for objects of a failed load";
}

// Each row has one fault in an otherwise plain scene. The numeric rows sit where a careless
// conversion would go unnoticed: 4294967305 is 2^32 + 9 and would become the valid layer 9 if cut
// to 32 bits, -2147483649 is one below the smallest int, and 1e300 is finite as a double but not
// as a float. The template that contains itself ends at the nesting limit, and its message names
// the template file instead of test.json.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfError, BrokenSceneData,
    ::testing::Values(
        BrokenCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "object \"A\", field \"components\": unknown component type \"Nope\""},
        BrokenCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
                   "object \"A\", field \"Probe.cuont\": Probe has no such field"},
        BrokenCase{"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "x"}]}]})",
                   "field \"Probe.count\": expected a whole number"},
        BrokenCase{"dangling reference",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "buddy": "ghost"}]}]})",
                   "field \"Probe.buddy\": refers to \"ghost\""},
        BrokenCase{"reference of the wrong kind",
                   R"({"objects": [{"id": "b", "name": "B"}, {"name": "A", "components": [{"type": "Probe", "other": "b"}]}]})",
                   "not of the expected kind"},
        BrokenCase{"unknown tag", R"({"objects": [{"name": "A", "tag": "Zombie"}]})",
                   "object \"A\", field \"tag\": \"Zombie\" is not one of the project's tags"},
        BrokenCase{"unknown layer", R"({"objects": [{"name": "A", "layer": "Sky"}]})", "field \"layer\""},
        BrokenCase{"misspelt object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                   "field \"postion\": is not a key of an object"},
        BrokenCase{"duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
                   "used twice"},
        BrokenCase{"missing template", R"({"objects": [{"name": "A", "template": "no_such"}]})",
                   "there is no template \"no_such\""},
        BrokenCase{"template that contains itself", R"({"objects": [{"template": "selfish"}]})",
                   "nest deeper", "templates/selfish.json"},
        BrokenCase{"unknown event operation",
                   R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "a", "op": "Fly"}]}]}]})",
                   "field \"Probe.onPoke\": call 0: no component of \"a\" has an operation \"Fly\""},
        BrokenCase{"whole number too large for an int",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 5000000000}]}]})",
                   "field \"Probe.count\": expected a whole number from -2147483648 to 2147483647, "
                   "got the number 5000000000"},
        BrokenCase{"whole number too small for an int",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": -2147483649}]}]})",
                   "field \"Probe.count\": expected a whole number from"},
        BrokenCase{"number too large for a float",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e39}]}]})",
                   "field \"Probe.speed\": expected a number between -3.4e38 and 3.4e38, got the number -1e+39"},
        BrokenCase{"vector item too large for a float",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [0, 0, 1e300]}]}]})",
                   "field \"Probe.offset\": expected [x, y, z], item 2: expected a number between"},
        BrokenCase{"layer that would wrap into range", R"({"objects": [{"name": "A", "layer": 4294967305}]})",
                   "object \"A\", field \"layer\": expected a layer 0..31, got the number 4294967305"},
        BrokenCase{"event argument too large for an int",
                   R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe",
                       "onPoke": [{"target": "a", "op": "SetCount", "arg": 10000000000}]}]}]})",
                   "field \"Probe.onPoke\": call 0: argument: expected a whole number from"},
        BrokenCase{"line breaks in names and keys stay in the one line",
                   R"({"objects": [{"name": "A\nB", "components": [{"type": "Probe", "cou\nnt": 1}]}]})",
                   "object \"A\\nB\", field \"Probe.cou\\nnt\": Probe has no such field"},
        BrokenCase{"not a scene", R"({"things": []})", "a scene is"}));

// `levels` objects, each the only child of the one before; the innermost
// is `inner` (an object's JSON).
std::string nestedScene(int levels, const std::string& inner) {
  std::string text = R"({"objects": [)";
  // Runs levels - 1 times and leaves each object and its children list open, so inner lands
  // exactly at the given level: 3 gives L1, L2, inner, and 1 gives inner alone.
  for (int i = 1; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  text += inner;
  // Closes one children list and one object per wrapper; the last "]}" closes the scene itself.
  for (int i = 1; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneData, ShouldRefuseObjectsNestedDeeperThanTheLimitCountingTemplates) {
  // The depths below are written for a limit of 64; if the limit changes, the test stops here, and
  // those numbers have to change with it.
  ASSERT_EQ(kMaxObjectNesting, 64);
  ASSERT_EQ(load(nestedScene(64, R"({"name": "Deepest"})")), "");
  EXPECT_TRUE(world.find("Deepest"));
  EXPECT_EQ(load(nestedScene(65, R"({"name": "Deepest"})")),
            "test.json: object \"Deepest\": objects nest deeper than 64 levels (children of children, counting those "
            "of templates)");
  // The tower template is 40 objects tall: under 24 others its top is the
  // 64th level, under 25 the 65th.
  ASSERT_EQ(load(nestedScene(25, R"({"template": "tower"})")), "");
  std::string err = load(nestedScene(26, R"({"template": "tower"})"));
  // The message starts with the template's path, not test.json, because the object that crosses
  // the limit is in that file.
  EXPECT_EQ(err, SceneLoader::templatePath("tower") + ": object \"Top\": objects nest deeper than 64 levels "
                 "(children of children, counting those of templates)");

  // Twenty thousand levels, far past what the stack would take, end the same way.
  std::size_t before = world.objectCount();
  // Only the phrase is compared, since the object named here is one of the generated wrappers. The
  // count is taken afresh because the loads that succeeded above left their objects in the world.
  EXPECT_NE(load(nestedScene(20000, "{}")).find("objects nest deeper than 64 levels"), std::string::npos);
  EXPECT_EQ(world.objectCount(), before);
}

// Tunables with the ranges their comments would give.
class Tunable : public Component {
  GS_COMPONENT(Tunable, Component)

 public:
  // Ties each JSON key to a member and its range. For a vector or a list the range holds for each
  // item, and radius goes through its getter and setter because the member is private.
  static void describe(Describe<Tunable>& d) {
    d.field("share", &Tunable::share, Range{0, 1})
        .field("mass", &Tunable::mass, Range::above(0))
        .field("taps", &Tunable::taps, Range::atLeast(2))
        .field("size", &Tunable::size, Range::atLeast(0))
        .field("delays", &Tunable::delays, Range{0, 60})
        .field("deadZone", &Tunable::deadZone, Range{0, 0.3})
        .property("radius", &Tunable::radius, &Tunable::setRadius, Range{0.1, 100});
  }
  float share = 0.5f;
  float mass = 1;
  float deadZone = 0;
  int taps = 4;
  Vec3 size{1, 1, 1};
  std::vector<float> delays;
  float radius() const { return radius_; }
  // Stores what it is given; the range for scene data is stated in describe().
  void setRadius(float r) { radius_ = r; }

 private:
  float radius_ = 1;
};

TEST_F(SceneData, ShouldKeepTunablesInTheirRangesNamingTheFieldAndTheRange) {
  struct Case {
    const char* fields;
    const char* expected;  // "" when the values load
  };
  // The first two rows sit on the bounds: both ends of a from-to range belong to it, while
  // above(0) excludes 0, hence the mass of 0.001. The bound 0.3 is a delicate one, as 0.3 stored
  // as a float is about 0.300000012, slightly more than the double 0.3.
  const Case cases[] = {
      {R"("share": 0, "mass": 0.001, "taps": 2, "size": [0, 0, 0], "delays": [0, 60], "radius": 0.1)", ""},
      {R"("share": 1, "radius": 100, "deadZone": 0.3)", ""},
      {R"("deadZone": 0.30001)", "field \"Tunable.deadZone\": expected a number from 0 to 0.3, got 0.30001"},
      {R"("share": 1.5)", "field \"Tunable.share\": expected a number from 0 to 1, got 1.5"},
      {R"("share": -0.01)", "field \"Tunable.share\": expected a number from 0 to 1, got -0.01"},
      {R"("mass": 0)", "field \"Tunable.mass\": expected a number above 0, got 0"},
      {R"("taps": 1)", "field \"Tunable.taps\": expected a number of at least 2, got 1"},
      {R"("size": [1, -2, 1])", "field \"Tunable.size\": item 1: expected a number of at least 0, got -2"},
      {R"("delays": [5, 61])", "field \"Tunable.delays\": item 1: expected a number from 0 to 60, got 61"},
      {R"("radius": 0.05)", "field \"Tunable.radius\": expected a number from 0.1 to 100, got 0.05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The fields follow a comma in the component's JSON, so each case needs at least one key and
    // no comma at its end.
    std::string err = load(std::string(R"({"objects": [{"name": "T", "components": [{"type": "Tunable", )") + c.fields +
                           "}]}]}");
    // The first character of "" is the terminating zero, so an empty expectation means the load
    // must succeed.
    if (*c.expected) {
      EXPECT_EQ(err, std::string("test.json: object \"T\", ") + c.expected);
    } else {
      ASSERT_EQ(err, "");
    }
  }
  const FieldInfo* share = Tunable::staticType().field("share");
  // Both the field and its range are tested first because the next line dereferences them.
  ASSERT_TRUE(share && share->range);
  EXPECT_EQ(share->range->describe(), "a number from 0 to 1") << "the description states the range";
  EXPECT_FALSE(Tunable::staticType().field("delays")->range->contains(60.5));
}

// Both calls fail on the name: one matches no scene, the other has the form of a path and gets a
// message of its own.
TEST_F(SceneData, ShouldReportMalformedSceneFilesByName) {
  std::string err = world.loadSceneNow("Malformed");
  EXPECT_NE(err.find("there is no scene \"Malformed\""), std::string::npos) << err;
  err = world.loadSceneNow("../settings/project");
  EXPECT_NE(err.find("not a valid scene name"), std::string::npos) << err;
}

}  // namespace
}  // namespace gs::test

using gs::test::Tunable;
// Scenes above ask for "Tunable" by type name, which the loader can only find if it is registered.
GS_REGISTER_COMPONENT(Tunable)
