// The writer refuses any graph the reader would refuse, so the game can never
// save a file it cannot load again; each refusal says what is wrong.
#include "engine/serial/nrbf_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/serial/game_records.h"

namespace gs::serial::testing {
namespace {

// A class whose one member may refer to another object of the class.
ClassObject linkObject(Reference next) {
  // Builds graphs that each break one rule and checks that writeNrbf turns them down with the
  // expected message. Each row of kRefused pairs a builder with a piece of that message; most
  // builders take a valid record and spoil a single thing in it. Link objects serve the cycle
  // cases, and the last test writes a chain of them without a cycle, so that the cycle check
  // cannot pass by refusing chains altogether.
  return ClassObject{"Link", {Member{"next", MemberType::classNamed("Link"), next}}};
}

// The root must still be a class object in range: std::get throws on another kind of node, so a
// builder that breaks the root itself cannot go through here.
ClassObject& rootOf(Graph& graph) { return std::get<ClassObject>(graph.nodes[graph.root.index]); }

struct RefusedGraph {
  const char* name;
  // A function rather than a finished graph, so each test builds its own graph when it runs.
  std::function<Graph()> build;
  // Matched as a substring, so a row may leave out the parts of the message that it does not
  // check.
  const char* message;
};

const RefusedGraph kRefused[] = {
    {"RootOutOfRange",
     [] {
       Graph graph = makeSaveRewardActive(1, 2);
       graph.root = NodeId{5};
       return graph;
     },
     "the root node does not exist"},
    {"DanglingReference",
     [] {
       Graph graph = makeGameData(GameDataValues{});
       rootOf(graph).find("players")->value = Reference{NodeId{99}};
       return graph;
     },
     "member 'players' is declared Boolean[] but refers to node 99, which does not exist"},
    {"ArrayOfTheWrongPrimitive",
     [] {
       Graph graph = makeGameData(GameDataValues{});
       // The right side of an assignment is evaluated first, so graph.add has finished before
       // rootOf takes its reference into the nodes.
       rootOf(graph).find("levels")->value = graph.add(Int32Array{{1}});
       return graph;
     },
     "member 'levels' is declared Boolean[] but refers to an Int32 array"},
    {"ValueOfTheWrongType",
     [] {
       Graph graph = makeSaveRewardActive(1, 2);
       // Writing through find() goes around ClassObject::set, which would refuse a bool for an
       // Int32 member and leave the graph valid.
       rootOf(graph).find("index")->value = true;
       return graph;
     },
     "member 'index' is declared Int32 but holds another kind of value"},
    {"ElementOfAnotherClass",
     [] {
       Graph graph = makeGameData(GameDataValues{});
       const NodeId stranger = graph.add(saveDailyLayout().makeObject());
       rootOf(graph).find("wp")->value = graph.add(ObjectArray{"WeaponPower", {stranger}});
       return graph;
     },
     "element 0 is of class SaveDaily in an array of WeaponPower"},
    {"ElementThatIsNoObject",
     [] {
       Graph graph = makeGameData(GameDataValues{});
       const NodeId bools = graph.add(BoolArray{{true}});
       // The null reference at element 0 is acceptable; the message must name element 1, which
       // shows that the index counts null elements too.
       rootOf(graph).find("wp")->value = graph.add(ObjectArray{"WeaponPower", {Reference{}, bools}});
       return graph;
     },
     "element 1 is a Boolean array, not a class object"},
    {"ClassWithTwoMemberLists",
     [] {
       Graph graph = makeGameData(GameDataValues{});
       ClassObject odd = weaponPowerLayout().makeObject();
       // Both objects keep the class name WeaponPower, but this one is a member short. An NRBF
       // object can point to an earlier object's class metadata instead of repeating it, which
       // works only if the two share one member list.
       odd.members.pop_back();
       const NodeId a = graph.add(weaponPowerLayout().makeObject());
       const NodeId b = graph.add(std::move(odd));
       rootOf(graph).find("wp")->value = graph.add(ObjectArray{"WeaponPower", {a, b}});
       return graph;
     },
     "objects of class WeaponPower disagree on their member list"},
    {"MemberNamedTwice",
     [] {
       Graph graph = makeSaveRewardActive(1, 2);
       rootOf(graph).members[1].name = "timePass";
       return graph;
     },
     "member 'timePass' appears twice"},
    {"ArrayOfAnUnsupportedPrimitive",
     [] {
       Graph graph;
       graph.library = "Game";
       // The reference is null, so it is the declared type alone that gets the graph refused.
       graph.root = graph.add(
           ClassObject{"Odd", {Member{"ticks", MemberType::arrayOf(PrimitiveType::Int64), Reference{}}}});
       return graph;
     },
     "only Boolean and Int32 arrays are part of the save format"},
    {"DateTimeAfterTheLastDay",
     [] {
       // One tick past the largest accepted value; the next row goes one tick below zero, so the
       // two rows pin both ends of the range.
       return makeSaveDaily({kMaxDateTimeTicks + 1, DateTimeKind::Local}, 1);
     },
     "holds a date-time outside"},
    {"DateTimeBeforeTheFirstDay",
     [] {
       return makeSaveDaily({-1, DateTimeKind::Local}, 1);
     },
     "holds a date-time outside"},
    {"StringThatIsNotUtf8",
     [] {
       Graph graph = makeInteropProbe();
       // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, which must lie
       // in 0x80 to 0xBF.
       std::get<Text>(graph.nodes[0]).value = "bad \xC3\x28";
       return graph;
     },
     "the string is not valid UTF-8"},
    {"ClassesWithoutALibrary",
     [] {
       Graph graph = makeSaveRewardActive(1, 2);
       graph.library.clear();
       return graph;
     },
     "no valid library name"},
    {"TwoObjectsReferringToEachOther",
     [] {
       Graph graph;
       graph.library = "Game";
       // Node ids follow the order of adding, so this object, node 0, can name node 1 before that
       // node exists.
       graph.root = graph.add(linkObject(NodeId{1}));
       graph.add(linkObject(NodeId{0}));
       return graph;
     },
     "a chain of references leads back to this object"},
    {"AnObjectReferringToItself",
     [] {
       Graph graph;
       graph.library = "Game";
       graph.root = graph.add(linkObject(NodeId{0}));
       return graph;
     },
     "a chain of references leads back to this object"},
};

class WriterRefuses : public ::testing::TestWithParam<RefusedGraph> {};

TEST_P(WriterRefuses, WithAMessageSayingWhy) {
  auto bytes = writeNrbf(GetParam().build());
  ASSERT_FALSE(bytes.ok());
  EXPECT_NE(bytes.error().message.find(GetParam().message), std::string::npos) << bytes.error().text();
  // The error comes from the graph and not from a position in a stream, so it carries no offset.
  EXPECT_FALSE(bytes.error().offset.has_value());
}

INSTANTIATE_TEST_SUITE_P(BrokenGraphs, WriterRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, AChainWithoutACycleIsWritten) {
  Graph graph;
  graph.library = "Game";
  // Built from the tail, because each link needs the id of the next: last is node 0, middle node 1
  // and the root node 2.
  const NodeId last = graph.add(linkObject(Reference{}));
  const NodeId middle = graph.add(linkObject(last));
  graph.root = graph.add(linkObject(middle));
  EXPECT_TRUE(writeNrbf(graph).ok());
}

}  // namespace
}  // namespace gs::serial::testing
