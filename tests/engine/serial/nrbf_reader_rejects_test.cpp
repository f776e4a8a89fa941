// The reader refuses every stream a damaged, hostile or foreign save file may
// hold, with a message that names the problem: records outside the save
// format, member lists other than the game's, truncation, absurd lengths and
// counts, dangling and cyclic references, and streams beyond the limits.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/game_records.h"
#include "tests/engine/serial/stream_builder.h"

namespace gs::serial::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A class whose one member refers to another object of the class, declared
// under library 2.
std::vector<MemberSpec> linkMembers() { return {classMember("next", "Link", 2)}; }

// Root id 1 and library id 2 are the numbers the cases build on: object 1 is the root, and class
// records name library 2. Object ids are counted apart from library ids, so several cases write an
// object 2 beside library 2 and expect a complaint about something else.
StreamBuilder withLibrary() {
  StreamBuilder stream;
  stream.header().library(2);
  return stream;
}

// A SaveRewardActive record with the members given, values not yet written.
StreamBuilder rewardActive(const std::vector<MemberSpec>& members) {
  // The record is object 1 in library 2. Its values must follow directly, in member order. Cases
  // about a member's declared type stop here, so their error has to come from the declaration
  // itself.
  StreamBuilder stream = withLibrary();
  stream.classRecord(1, "SaveRewardActive", members, 2);
  return stream;
}

// Takes the writer's result unchecked, so the graph must be one the writer accepts. Cases that
// need a well-formed file with a single thing wrong start from these bytes.
Bytes written(const Graph& graph) { return writeNrbf(graph).value(); }

// Swaps text inside a finished stream. Strings there carry a length prefix, so the replacement
// must be exactly as long or everything after it would be misread. A failed ASSERT leaves only
// this function; the caller goes on with unchanged bytes and the test is marked as failed.
void replaceAll(Bytes& bytes, std::string_view from, std::string_view to) {
  ASSERT_EQ(from.size(), to.size());
  // Adding to i, rather than subtracting from bytes.size(), keeps the unsigned arithmetic from
  // wrapping when the stream is shorter than the text sought.
  for (std::size_t i = 0; i + from.size() <= bytes.size(); ++i) {
    if (std::equal(from.begin(), from.end(), bytes.begin() + i)) std::copy(to.begin(), to.end(), bytes.begin() + i);
  }
}

// One row of a table. The rows are filled by position, so the field order matters, and a row that
// sets limits has to give rootClass first, if only as std::nullopt.
struct Rejected {
  // Becomes part of the test's name, so it must be unique within its table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  // A function rather than bytes, so the stream is built while the test runs and assertions made
  // on the way, as in replaceAll, count against that test. It is called more than once and must
  // give the same bytes each time.
  std::function<Bytes()> stream;
  // Needs to be only a part of the reader's message, enough to tell this refusal from the others.
  const char* message;
  // The schema the stream is read against; none reads it as any stream.
  std::optional<std::string> rootClass = std::nullopt;
  ReadLimits limits = {};
};

// Gives the reader's error, or nothing if the stream was accepted, which the test then reports as
// its failure.
std::optional<Error> readError(const Rejected& c) {
  const Bytes bytes = c.stream();
  auto read = c.rootClass ? readNrbf(bytes, schemaFor(*c.rootClass), c.limits) : readAnyNrbf(bytes, c.limits);
  if (read.ok()) return std::nullopt;
  return read.error();
}

// One test body serves every table. A new table needs its own INSTANTIATE_TEST_SUITE_P line,
// otherwise its rows never run.
class ReaderRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(ReaderRejects, WithAMessageNamingTheProblem) {
  const std::optional<Error> error = readError(GetParam());
  // Has to be an ASSERT, because the lines below dereference the error.
  ASSERT_TRUE(error.has_value()) << "the stream was accepted";
  EXPECT_NE(error->message.find(GetParam().message), std::string::npos) << error->text();
  // An error without an offset fails here too, as SIZE_MAX is larger than any stream. An offset
  // equal to the size is allowed, since truncation is noticed at the very end; for the empty
  // stream only 0 passes.
  EXPECT_LE(error->offset.value_or(SIZE_MAX), GetParam().stream().size());
}

// Gives readable names such as Frame/ReaderRejects.WithAMessageNamingTheProblem/Empty in place of
// an index.
std::string caseName(const ::testing::TestParamInfo<Rejected>& info) { return info.param.name; }

// --- The stream frame -----------------------------------------------------------

const Rejected kFrame[] = {
    {"Empty", [] { return Bytes{}; }, "the stream is empty"},
    {"SomethingElse", [] { return Bytes{'P', 'K', 3, 4, 20, 0}; }, "does not start with a serialisation header"},
    {"HeaderCutShort", [] { return StreamBuilder().u8(0).i32(1).bytes; }, "the stream ends inside the header"},
    {"Version2", [] { return StreamBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes; }, "format version 2.0"},
    {"NoRoot", [] { return StreamBuilder().header(0).end().bytes; }, "names no root object"},
    {"RootNeverWritten",
     [] { return StreamBuilder().header(5).u8(15).i32(1).i32(0).u8(8).end().bytes; },
     "root object 5, which the stream does not contain"},
    {"NoEndRecord", [] { return StreamBuilder().header().u8(15).i32(1).i32(0).u8(8).bytes; }, "ends before its end record"},
    {"BytesAfterTheEnd",
     [] { return StreamBuilder().header().u8(15).i32(1).i32(0).u8(8).end().u8(0).u8(0).bytes; },
     "2 bytes follow the end record"},
};
// The record u8(15), i32(1), i32(0), u8(8) in these rows is an Int32 array with id 1 and no
// elements. It is a complete root in a few bytes, which leaves the frame around it as the only
// thing wrong. In RootNeverWritten the header asks for object 5 while the array is object 1.
INSTANTIATE_TEST_SUITE_P(Frame, ReaderRejects, ::testing::ValuesIn(kFrame), caseName);

// --- Records and types outside the save format ------------------------------------

const Rejected kOutsideTheFormat[] = {
    {"UnknownRecordType", [] { return StreamBuilder().header().u8(42).bytes; }, "unknown record type 42"},
    {"MethodCall", [] { return StreamBuilder().header().u8(21).bytes; }, "MethodCall records are not part of the save format"},
    {"SystemClass", [] { return StreamBuilder().header().u8(4).bytes; }, "SystemClassWithMembersAndTypes records are not part"},
    {"ClassWithoutTypes", [] { return StreamBuilder().header().u8(3).bytes; }, "ClassWithMembers records are not part"},
    {"BoxedPrimitive", [] { return StreamBuilder().header().u8(8).bytes; }, "MemberPrimitiveTyped records are not part"},
    {"StringArray", [] { return StreamBuilder().header().u8(17).bytes; }, "ArraySingleString records are not part"},
    {"NullAtTheTopLevel", [] { return StreamBuilder().header().u8(10).bytes; },
     "a record of type ObjectNull stands where an object was expected"},
    {"MemberTypedObject", [] { return rewardActive({{"x", 2, {}}}).bytes; }, "(2) that is not part of the save format"},
    {"MemberOfASystemClass", [] { return rewardActive({{"x", 3, {1, 'D'}}}).bytes; }, "(3) that is not part of the save format"},
    {"DoubleMember", [] { return rewardActive({{"x", 0, {6}}}).bytes; }, "primitive type 6, which is not part of"},
    {"ByteArrayMember", [] { return rewardActive({{"x", 7, {2}}}).bytes; }, "only Boolean and Int32 arrays"},
    {"UnknownTypeCode", [] { return rewardActive({{"x", 9, {}}}).bytes; }, "unknown type code 9"},
    {"ArrayOfDoubles", [] { return StreamBuilder().header().u8(15).i32(1).i32(1).u8(6).bytes; },
     "arrays of primitive type 6 are not part"},
    {"RectangularArray", [] { return withLibrary().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(4).bytes; },
     "only single-dimension arrays"},
    {"BinaryArrayOfPrimitives", [] { return withLibrary().u8(7).i32(1).u8(0).i32(1).i32(1).u8(0).u8(8).bytes; },
     "only arrays of classes"},
    {"ArrayOfArrays", [] { return withLibrary().u8(7).i32(1).u8(0).i32(1).i32(1).u8(4).text("Link[]").i32(2).bytes; },
     "'Link[]' is not a class name"},
};
// Many rows end right after the byte under test. The reader must refuse on that byte alone,
// because reading further would give a message about truncation instead. Type 42 is unknown, while
// 21 is known by name but not accepted, and the two get different messages.
INSTANTIATE_TEST_SUITE_P(OutsideTheFormat, ReaderRejects, ::testing::ValuesIn(kOutsideTheFormat), caseName);

// --- Values, strings and lengths --------------------------------------------------

const Rejected kValues[] = {
    {"BooleanOfTwo", [] { return rewardActive({boolMember("flag")}).u8(2).end().bytes; }, "is Boolean but holds 2"},
    {"DateTimeAfterTheLastDay",
     [] { return rewardActive({{"time", 0, {13}}}).i64(kMaxDateTimeTicks + 1).end().bytes; },
     "is a date-time after 9999-12-31"},
    {"ClassNameNotUtf8", [] { return withLibrary().u8(5).i32(1).text("\xFF\xFE").bytes; }, "a class name is not valid UTF-8"},
    {"StringOverTwoGigabytes", [] { return StreamBuilder().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F).bytes; },
     "is over 2^31 - 1"},
    {"StringOverTheLimit", [] { return StreamBuilder().header().u8(6).i32(1).u8(0x80).u8(0x80).u8(0x10).bytes; },
     "a string is 262144 bytes, more than the limit of 65536"},
    {"StringPastTheEnd", [] { return StreamBuilder().header().u8(6).i32(1).u8(50).u8('a').u8('b').bytes; },
     "the stream ends inside a string"},
    {"NegativeMemberCount", [] { return withLibrary().u8(5).i32(1).text("X").i32(-1).bytes; }, "declares -1 members"},
    {"HugeMemberCount", [] { return withLibrary().u8(5).i32(1).text("X").i32(1 << 30).bytes; }, "declares 1073741824 members"},
    {"HugeArray", [] { return StreamBuilder().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).bytes; },
     "array length 2147483647 is over the limit of 65536"},
    {"NegativeArrayLength", [] { return StreamBuilder().header().u8(15).i32(1).i32(-5).u8(8).bytes; },
     "array length -5 is negative"},
    {"Int32ArrayPastTheEnd", [] { return StreamBuilder().header().u8(15).i32(1).i32(60000).u8(8).i32(7).bytes; },
     "the stream ends inside an array of 60000 Int32"},
    {"BooleanArrayPastTheEnd", [] { return StreamBuilder().header().u8(15).i32(1).i32(3).u8(1).u8(1).bytes; },
     "the stream ends inside an array of 3 Boolean"},
    {"BooleanArrayElementOfSeven", [] { return StreamBuilder().header().u8(15).i32(1).i32(2).u8(1).u8(1).u8(7).end().bytes; },
     "array element 1 is Boolean but holds 7"},
    {"NullRunLongerThanTheArray", [] { return StreamBuilder().header().u8(16).i32(1).i32(4).u8(14).i32(0x7FFFFFFF).bytes; },
     "a run of 2147483647 nulls does not fit the 4 elements left"},
    {"NullRunOfNone", [] { return StreamBuilder().header().u8(16).i32(1).i32(4).u8(13).u8(0).bytes; },
     "a run of 0 nulls"},
    {"NullRunAsAMember", [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).u8(13).u8(2).bytes; },
     "ObjectNullMultiple256 stands where a member value was expected"},
    {"EndRecordAsAnElement", [] { return StreamBuilder().header().u8(16).i32(1).i32(1).u8(11).bytes; },
     "MessageEnd stands where an array element was expected"},
};
// String lengths are written seven bits to a byte, lowest first: 0x80 0x80 0x10 is 16 * 16384 =
// 262144, and FF FF FF FF 0F is 2^32 - 1. No text follows either, so the length must be refused
// before the text is looked for. Int32ArrayPastTheEnd uses 60000 to stay under the array limit of
// 65536 and reach the truncation check.
INSTANTIATE_TEST_SUITE_P(Values, ReaderRejects, ::testing::ValuesIn(kValues), caseName);

// --- Ids, references and libraries ------------------------------------------------

StreamBuilder nestedLinks(int depth) {
  // Builds depth objects, each written inside the one before as the value of its 'next' member. A
  // depth of 40 passes the default limit of 32, and a depth of 6 passes a limit of 4.
  StreamBuilder stream = withLibrary();
  stream.classRecord(1, "Link", linkMembers(), 2);
  // classWithId borrows the member list of object 1 and writes no value, so whatever record comes
  // next is taken as the value of 'next'.
  for (int id = 2; id <= depth; ++id) stream.classWithId(id, 1);
  // The null fills the innermost 'next'. Without it the end record would stand where a member
  // value is expected.
  stream.u8(10);
  return stream.end();
}

// A reference may come before the object it names, so the kind of its target cannot always be
// judged when it is read: MemberReferringToTheWrongKind writes reference(2) ahead of array 2. Ids
// are shared by all kinds of object, which is why IdUsedTwice clashes a class object with an
// array.
const Rejected kReferences[] = {
    {"ReferenceNeverWritten", [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).reference(7).end().bytes; },
     "object 7 is referred to but never written"},
    {"IdUsedTwice",
     [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).u8(10).u8(15).i32(1).i32(0).u8(8).end().bytes; },
     "object id 1 is used by two records"},
    {"IdZero", [] { return StreamBuilder().header().u8(15).i32(0).i32(0).u8(8).end().bytes; }, "object id 0 is not allowed"},
    {"ClassOfAnUnknownObject", [] { return withLibrary().classWithId(1, 5).bytes; },
     "refers to the class of object 5, which no earlier class record declares"},
    {"UndeclaredLibrary", [] { return StreamBuilder().header().classRecord(1, "Link", linkMembers(), 2).bytes; },
     "names library 2, which is not declared before it"},
    {"LibraryDeclaredTwice", [] { return withLibrary().library(2).bytes; }, "library id 2 is declared twice"},
    {"TwoLibraries",
     [] { return withLibrary().library(3, "Other").classRecord(1, "Link", {classMember("next", "Link", 3)}, 2).bytes; },
     "classes come from more than one library"},
    {"MemberReferringToTheWrongKind",
     [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).reference(2).u8(15).i32(2).i32(0).u8(1).end().bytes; },
     "member 'next' is declared Link but refers to a Boolean array"},
    {"ElementThatIsNoObject",
     [] {
       // Record type 7 is spelled out here: id 1, single-dimension kind 0, one dimension of length
       // 1, element type code 4 with class Link from library 2. Its one element refers to object
       // 2, which turns out to be a Boolean array.
       return withLibrary().u8(7).i32(1).u8(0).i32(1).i32(1).u8(4).text("Link").i32(2).reference(2)
           .u8(15).i32(2).i32(0).u8(1).end().bytes;
     },
     "element 0 is a Boolean array, not a class object"},
    {"TwoObjectsReferringToEachOther",
     [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).reference(2).classWithId(2, 1).reference(1).end().bytes; },
     "a chain of references leads back to this object"},
    {"AnObjectReferringToItself", [] { return withLibrary().classRecord(1, "Link", linkMembers(), 2).reference(1).end().bytes; },
     "a chain of references leads back to this object"},
    {"RecordsNestedTooDeep", [] { return nestedLinks(40).bytes; }, "records are nested more than 32 deep"},
    {"MemberNamedTwice",
     [] { return withLibrary().classRecord(1, "X", {int32Member("a"), int32Member("a")}, 2).i32(1).i32(2).end().bytes; },
     "object 1: member 'a' appears twice"},
    {"ClassRecordsDisagree",
     [] {
       // Both records declare one Int32 member under the same class name, so only comparing the
       // member names can tell them apart.
       return withLibrary().classRecord(1, "X", {int32Member("a")}, 2).i32(1).classRecord(2, "X", {int32Member("b")}, 2)
           .i32(2).end().bytes;
     },
     "two records of class X disagree on its members"},
};
// The two cyclic rows nest nothing: objects 1 and 2 are written one after the other and joined by
// references. The nesting limit cannot catch them, so the chain of references has to be followed.
INSTANTIATE_TEST_SUITE_P(References, ReaderRejects, ::testing::ValuesIn(kReferences), caseName);

// --- Files of another record, member list or library -------------------------------

const Rejected kNotTheExpectedRecord[] = {
    {"RenamedMember",
     [] {
       // Starts from a complete save and changes only the case of one letter. The stream stays
       // well formed, so the refusal rests on member names being compared exactly.
       Bytes bytes = written(makeGameData(fullGameData()));
       replaceAll(bytes, "damage", "Damage");
       return bytes;
     },
     "class WeaponPower member 2 is 'Damage' (Int32), expected 'damage' (Int32)", "GameData"},
    {"MemberOfAnotherType", [] { return rewardActive({int32Member("timePass"), {"index", 0, {11}}}).i32(1).i32(0).end().bytes; },
     "class SaveRewardActive member 2 is 'index' (Single), expected 'index' (Int32)", "SaveRewardActive"},
    {"MissingMember", [] { return rewardActive({int32Member("timePass")}).i32(1).end().bytes; },
     "class SaveRewardActive has 1 members, expected 2", "SaveRewardActive"},
    {"ExtraMember",
     [] { return rewardActive({int32Member("timePass"), int32Member("index"), int32Member("bonus")}).i32(1).i32(2).i32(3).end().bytes; },
     "class SaveRewardActive has 3 members, expected 2", "SaveRewardActive"},
    {"MembersSwapped", [] { return rewardActive({int32Member("index"), int32Member("timePass")}).i32(1).i32(2).end().bytes; },
     "class SaveRewardActive member 1 is 'index' (Int32), expected 'timePass' (Int32)", "SaveRewardActive"},
    {"AnotherRecordsFile", [] { return written(makeSaveDateTime({5, DateTimeKind::Local}, 1)); },
     "unexpected class 'SaveDateTime'", "SaveDaily"},
    {"RootOfAnotherClass",
     [] {
       Graph graph = makeGameData(fullGameData());
       // Points into the graph, and neither it nor the element below is checked, so fullGameData
       // must provide a 'wp' array whose first element is not null.
       const ObjectArray* wp = graph.get<ObjectArray>(graph.rootObject()->reference("wp"));
       // Only the root changes. The new root's class is one that GameData files do contain, so the
       // reader has to object to its place as root and not to an unknown class.
       graph.root = *wp->elements[0];
       return written(graph);
     },
     "the root object is not of class GameData", "GameData"},
    {"ArrayOfAnUnexpectedClass",
     [] { return withLibrary().u8(7).i32(1).u8(0).i32(1).i32(0).u8(4).text("Stranger").i32(2).end().bytes; },
     "unexpected class 'Stranger' as an array element", "GameData"},
};
// The member count is compared before the names: ExtraMember has the right first two members and
// is still refused for having 3. MembersSwapped shows that order counts as well.
// ArrayOfAnUnexpectedClass has length 0, so the element class must be checked even when no element
// follows.
INSTANTIATE_TEST_SUITE_P(NotTheExpectedRecord, ReaderRejects, ::testing::ValuesIn(kNotTheExpectedRecord), caseName);

// --- Limits -----------------------------------------------------------------------

ReadLimits limited(std::function<void(ReadLimits&)> change) {
  // Starts from the defaults and lets the case lower a single limit, so that no other tightened
  // limit can be the one that refuses.
  ReadLimits limits;
  change(limits);
  return limits;
}

Bytes fullSave() { return written(makeGameData(fullGameData())); }

// Many objects of one class with long names: a few bytes each in the
// stream, but each would hold its own copy of the names.
Bytes longNamedObjects(std::string className, std::vector<MemberSpec> members) {
  // The default limit on names is 1048576 bytes. With a 60000-byte name counted once per object,
  // 17 objects take 1020000 bytes and the 18th goes over. The name itself stays below the string
  // limit of 65536, which would otherwise refuse first.
  StreamBuilder stream = withLibrary();
  // Object 1, the root, is an array of 2000 elements, and the objects that follow are written in
  // place as those elements.
  stream.u8(16).i32(1).i32(2000);
  stream.classRecord(2, className, members, 2);
  for (std::size_t i = 0; i < members.size(); ++i) stream.u8(10);
  // Ids 3 to 2001 are 1999 objects, which together with object 2 fill the 2000 elements exactly.
  for (std::int32_t id = 3; id <= 2001; ++id) {
    stream.classWithId(id, 2);
    // Each object needs one value per member, here null, or the next record would be taken as its
    // member.
    for (std::size_t i = 0; i < members.size(); ++i) stream.u8(10);
  }
  return stream.end().bytes;
}

// The first two rows run under the default limits; the others lower one limit far below what their
// stream needs. In LongerStrings the expected message is about the library name, so the string
// limit covers that as well as class and member names.
const Rejected kLimits[] = {
    {"ObjectsCopyingALongClassName", [] { return longNamedObjects(std::string(60000, 'Z'), {}); },
     "more than 1048576 bytes of class and member names"},
    {"ObjectsCopyingALongMemberTypeName",
     [] { return longNamedObjects("Z", {classMember("next", std::string(60000, 'Z'), 2)}); },
     "more than 1048576 bytes of class and member names"},
    {"LongerThanAnySave", fullSave, "more than the limit of 100", "GameData",
     limited([](ReadLimits& l) { l.maxInputBytes = 100; })},
    {"MoreObjects", fullSave, "more than 3 objects", "GameData", limited([](ReadLimits& l) { l.maxObjects = 3; })},
    {"MoreValues", fullSave, "more than 20 members and array elements", "GameData",
     limited([](ReadLimits& l) { l.maxValues = 20; })},
    {"MoreMembers", fullSave, "class GameData declares 26 members (the limit is 10)", "GameData",
     limited([](ReadLimits& l) { l.maxMembers = 10; })},
    {"LongerArrays", fullSave, "array length 14 is over the limit of 10", "GameData",
     limited([](ReadLimits& l) { l.maxArrayLength = 10; })},
    {"LongerStrings", fullSave, "a library name is 66 bytes, more than the limit of 16", "GameData",
     limited([](ReadLimits& l) { l.maxStringBytes = 16; })},
    {"DeeperNesting", [] { return nestedLinks(6).bytes; }, "records are nested more than 4 deep", std::nullopt,
     limited([](ReadLimits& l) { l.maxNesting = 4; })},
};
INSTANTIATE_TEST_SUITE_P(Limits, ReaderRejects, ::testing::ValuesIn(kLimits), caseName);

}  // namespace
}  // namespace gs::serial::testing
