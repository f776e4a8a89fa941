// Every record type survives our own writer and reader: what is read back
// lists exactly as what was written (floats to the bit, shared objects still
// shared), it names the library it was written with, and writing it again
// gives the same bytes.
#include <gtest/gtest.h>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/member_listing.h"
#include "tests/engine/serial/record_cases.h"

namespace gs::serial::testing {
namespace {

// Takes graphs through writeNrbf and the reader and compares what comes back with what went in.
// The parameterised test is given a case name, looks up the graph under that name and derives the
// schema from the class of the graph's root. The plain tests use the same path on hand-picked
// graphs to check node identity, the library name and which nodes get written.
class RecordRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordRoundTrip, ReadsBackWhatWasWrittenAndWritesTheSameBytesAgain) {
  const RecordCase record = recordCaseNamed(GetParam());
  auto bytes = writeNrbf(record.graph);
  ASSERT_TRUE(bytes.ok()) << bytes.error().text();

  auto read = readNrbf(bytes.value(), schemaFor(rootClassOf(record.graph)));
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_EQ(memberListing(read.value()), memberListing(record.graph));
  EXPECT_EQ(read.value().library, kRecordsLibrary);

  auto again = writeNrbf(read.value());
  ASSERT_TRUE(again.ok()) << again.error().text();
  EXPECT_EQ(again.value(), bytes.value());
}

// The case name becomes the test name suffix, so case names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordRoundTrip, ::testing::ValuesIn(recordCaseNames()),
                         [](const auto& info) { return info.param; });

TEST(RecordRoundTrip, SharedObjectsComeBackAsOneNode) {
  const RecordCase record = recordCaseNamed("GameDataSharedObjects");
  auto read = readNrbf(writeNrbf(record.graph).value(), schemaFor("GameData"));
  ASSERT_TRUE(read.ok()) << read.error().text();
  const Graph& graph = read.value();
  const ClassObject& data = *graph.rootObject();
  // References are compared, not array contents: two equal but separate arrays would fail here.
  EXPECT_EQ(data.reference("players"), data.reference("levels"));
  const ObjectArray* wp = graph.get<ObjectArray>(data.reference("wp"));
  ASSERT_NE(wp, nullptr);
  ASSERT_EQ(wp->elements.size(), 5u);
  // Elements 0, 1 and 3 must be one node, while element 2 must differ from both 0 and 4.
  EXPECT_EQ(wp->elements[0], wp->elements[1]);
  EXPECT_EQ(wp->elements[0], wp->elements[3]);
  EXPECT_NE(wp->elements[0], wp->elements[2]);
  EXPECT_NE(wp->elements[2], wp->elements[4]);
}

// Files keep the name of the library they were written under, and a record
// reads the same whatever that name is.
TEST(RecordRoundTrip, TheLibraryNameIsTheGraphsOwnAndAnyNameReads) {
  for (const char* library : {"GraveShift, Version=0.1.0", "GraveShift.Game, Version=1.2.0.0, Culture=neutral",
                              "x", "Spiel \xC3\xBC 2"}) {
    SCOPED_TRACE(library);
    Graph graph = makeSaveRewardActive(3, 1);
    graph.library = library;
    auto read = readNrbf(writeNrbf(graph).value(), schemaFor("SaveRewardActive"));
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read.value().library, graph.library);
    EXPECT_EQ(memberListing(read.value()), memberListing(graph));
  }
}

TEST(RecordRoundTrip, OnlyWhatTheRootReachesIsWritten) {
  Graph graph = makeSaveRewardActive(3, 1);
  // No member refers to this array and it is not the root, so just the root node may come back.
  graph.add(BoolArray{{true, true}});
  auto read = readAnyNrbf(writeNrbf(graph).value());
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_EQ(read.value().nodes.size(), 1u);
}

}  // namespace
}  // namespace gs::serial::testing
