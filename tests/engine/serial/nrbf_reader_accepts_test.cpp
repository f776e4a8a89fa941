// The reader accepts the valid forms a save may take even where our writer
// never produces them (objects written in place, references back to objects
// already read, sparse ids, a library record just before the record that
// needs it), and treats every truncated or damaged copy of a real save
// safely: refused with a message, or read as a graph that is itself valid.
#include <gtest/gtest.h>

#include <functional>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/game_records.h"
#include "tests/engine/serial/member_listing.h"
#include "tests/engine/serial/record_cases.h"
#include "tests/engine/serial/stream_builder.h"

namespace gs::serial::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A class whose single member refers to its own class is enough to build chains and back
// references. The library id must be one the stream has already declared.
std::vector<MemberSpec> linkMembers(std::int32_t library = 2) { return {classMember("next", "Link", library)}; }

// Declares library 2, the id that linkMembers uses by default, so the two defaults have to change
// together. `rootId` must be the id of the object the listing starts from.
StreamBuilder withLibrary(std::int32_t rootId = 1) {
  StreamBuilder stream;
  stream.header(rootId).library(2);
  return stream;
}

// The stream is a function so that its bytes are built when its test runs, not while the table is
// initialised.
struct Accepted {
  const char* name;
  std::function<Bytes()> stream;
  const char* listing;
};

// In classWithId the first number is the new object's id and the second an earlier object whose
// class description it reuses. The second row thus writes object 2 before the root, and root 1
// borrows its class and points back to it.
const Accepted kAccepted[] = {
    {"ObjectWrittenInPlace",
     [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).classWithId(2, 1).u8(10).end().bytes; },
     "Link{next=Link{next=null}}"},
    {"ReferenceToAnObjectReadBefore",
     [] { return withLibrary().classRecord(2, "Link", linkMembers(), 2).u8(10).classWithId(1, 2).reference(2).end().bytes; },
     "Link{next=Link{next=null}}"},
    {"SparseAndNegativeIds",
     [] {
       // The root refers to -7 before that object appears, so the reader has to keep the reference
       // open until the next record supplies it.
       return withLibrary(1000).classRecord(1000, "Link", linkMembers(), 2).reference(-7).classWithId(-7, 1000).u8(10)
           .end().bytes;
     },
     "Link{next=Link{next=null}}"},
    {"LibraryJustBeforeAnObjectInPlace",
     [] {
       // Library 3 is declared between the root's record and the object that fills its `next`, so
       // the reader must take it in without counting it as the member's value.
       return StreamBuilder().header().library(2).classRecord(1, "Link", linkMembers(), 2).library(3)
           .classRecord(4, "Link", linkMembers(3), 3).u8(10).end().bytes;
     },
     "Link{next=Link{next=null}}"},
    {"RunOfOneNull",
     [] {
       // The three elements are a run of nulls with a count of one, a reference to object 5 and a
       // single null; object 5 itself follows only after the array.
       return withLibrary().u8(7).i32(1).u8(0).i32(1).i32(3).u8(4).text("Link").i32(2).u8(13).u8(1).reference(5).u8(10)
           .classRecord(5, "Link", linkMembers(), 2).u8(10).end().bytes;
     },
     "[null,Link{next=null},null]"},
    {"ObjectArrayOfClasses",
     [] {
       // Both elements refer to object 3. The listing prints it once and then as `@1`, which
       // proves one shared object and not two equal ones.
       return withLibrary().u8(16).i32(1).i32(2).reference(3).reference(3).classRecord(3, "Link", linkMembers(), 2).u8(10)
           .end().bytes;
     },
     "[Link{next=null},@1]"},
};

class ReaderAccepts : public ::testing::TestWithParam<Accepted> {};

// Reads without a schema, because schemaFor knows no class named Link.
TEST_P(ReaderAccepts, AndReadsTheGraphTheStreamDescribes) {
  auto read = readAnyNrbf(GetParam().stream());
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_EQ(memberListing(read.value()), GetParam().listing);
  EXPECT_EQ(read.value().library, kRecordsLibrary);
}

INSTANTIATE_TEST_SUITE_P(OtherWritersForms, ReaderAccepts, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

class DamagedSave : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedSave, CutShortAnywhereIsRefusedAsTruncated) {
  const RecordCase record = recordCaseNamed(GetParam());
  const Bytes bytes = writeNrbf(record.graph).value();
  const RecordSchema schema = schemaFor(rootClassOf(record.graph));
  // Tries each length from zero up to one byte short of the whole save. Zero is the one length
  // with its own message, "the stream is empty".
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    auto read = readNrbf(std::span(bytes).first(length), schema);
    ASSERT_FALSE(read.ok()) << "a save cut to " << length << " bytes was accepted";
    const std::string& message = read.error().message;
    EXPECT_TRUE(message.starts_with("the stream ends") || message == "the stream is empty")
        << "cut to " << length << " bytes: " << read.error().text();
  }
}

// Whatever a damaged byte turns into, an accepted stream is a valid graph of
// the expected record: it writes and reads back unchanged.
TEST_P(DamagedSave, AnyByteDamagedIsRefusedOrReadsAsAValidRecord) {
  const RecordCase record = recordCaseNamed(GetParam());
  const Bytes bytes = writeNrbf(record.graph).value();
  const RecordSchema schema = schemaFor(rootClassOf(record.graph));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t original = bytes[at];
    // An original byte of 0x01 becomes 0x00, 0xFF, 0x00 and 0x81: both extremes, then the lowest
    // and the highest bit flipped.
    for (std::uint8_t replacement : {std::uint8_t{0x00}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(original ^ 0x01),
                                     static_cast<std::uint8_t>(original ^ 0x80)}) {
      // Happens when the byte is already 0x00 or 0xFF; the stream would then be undamaged and test
      // nothing.
      if (replacement == original) continue;
      Bytes damaged = bytes;
      damaged[at] = replacement;
      auto read = readNrbf(damaged, schema);
      if (!read.ok()) continue;
      auto rewritten = writeNrbf(read.value());
      ASSERT_TRUE(rewritten.ok()) << "byte " << at << ": " << rewritten.error().text();
      auto reread = readNrbf(rewritten.value(), schema);
      ASSERT_TRUE(reread.ok()) << "byte " << at << ": " << reread.error().text();
      // Compares with the damaged stream's own reading, not with the original record, since a
      // changed number is still a valid value.
      EXPECT_EQ(memberListing(reread.value()), memberListing(read.value())) << "byte " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, DamagedSave, ::testing::ValuesIn(recordCaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gs::serial::testing
