// [JsonFile] Content text into values: every fault as one line naming the
// file, line and column, and nesting that cannot reach the end of the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"

namespace gs::test {
namespace {

// One faulty text and the complete message expected for it; `what` only labels a failed check.
struct BrokenText {
  const char* what;
  const char* text;
  const char* message;  // the whole line
};

class BrokenJson : public ::testing::TestWithParam<BrokenText> {};

TEST_P(BrokenJson, ShouldNameFileLineAndColumnAndLeaveTheValueAlone) {
  const BrokenText& c = GetParam();
  // A recognisable value goes in, so a parse that cleared or half filled it before failing would
  // be noticed.
  nlohmann::json value = "before";
  EXPECT_EQ(parseJson(c.text, "content/x.json", value), c.message) << c.what;
  EXPECT_EQ(value, "before") << c.what;
}

// Columns count from 1 and point at where reading failed. In {"active": tru} the literal breaks at
// the brace in column 15, not at the t in column 12; the lone byte \xc3 in column 8 is found out
// by the quote after it, in column 9. The number 1e999 is the exception, reported at its first
// digit. The path after "at" names the place being filled, so [1, 2,] fails at [2], and the
// object's name is added once it has been read.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfFault, BrokenJson,
    ::testing::Values(
        BrokenText{"empty", "",
                   "content/x.json:1:1: syntax error while parsing value - unexpected end of input; "
                   "expected '[', '{', or a literal"},
        BrokenText{"cut short inside a list", "{\"objects\": [\n  {\"name\": \"A\",\n",
                   "content/x.json:3:1: syntax error while parsing object key - unexpected end of input; "
                   "expected string literal, at objects[0] (object \"A\")"},
        BrokenText{"bad token", "{\"active\": tru}",
                   "content/x.json:1:15: syntax error while parsing value - invalid literal; "
                   "last read: '\"active\": tru}', at active"},
        BrokenText{"number too large for a double, pointed at its first digit",
                   "{\"objects\": [{\"name\": \"Gate\",\n  \"position\": [0, 1e999, 0]}]}",
                   "content/x.json:2:19: number overflow parsing '1e999', at objects[0].position[1] (object \"Gate\")"},
        BrokenText{"trailing comma", "[1, 2,]",
                   "content/x.json:1:7: syntax error while parsing value - unexpected ']'; "
                   "expected '[', '{', or a literal, at [2]"},
        BrokenText{"text after the value", "{} {}",
                   "content/x.json:1:4: syntax error while parsing value - unexpected '{'; expected end of input"},
        BrokenText{"broken UTF-8 is quoted as bytes", "{\"k\": \"\xc3\"}",
                   "content/x.json:1:9: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                   "last read: '\"\\xc3\"', at k"},
        BrokenText{"a key with a line break stays on the line", "{\"we\\nird\": x}",
                   "content/x.json:1:13: syntax error while parsing value - invalid literal; "
                   "last read: '\"we\\nird\": x', at we\\nird"},
        BrokenText{"line break inside a text", "{\"name\": \"a\nb\"}",
                   "content/x.json:1:12: syntax error while parsing value - invalid string: control character "
                   "U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>', at name"}));

TEST(JsonFile, ShouldReadNestingUpToTheLimitAndRefuseDeeperWithoutCrashing) {
  nlohmann::json value;
  // Opens and closes the given number of lists, so the text is valid and depth is the only thing
  // that can be refused. One past the limit of 256 fails at the 257th bracket, and the path keeps
  // just its last eight steps.
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_EQ(parseJson(nested(kMaxJsonNesting), "deep.json", value), "");
  EXPECT_EQ(parseJson(nested(kMaxJsonNesting + 1), "deep.json", value),
            "deep.json:1:257: lists and objects nest deeper than 256 levels, at ...[0][0][0][0][0][0][0][0]");

  // A hundred thousand open lists, and objects inside objects, end the same way.
  EXPECT_EQ(parseJson(std::string(100000, '['), "deep.json", value).rfind("deep.json:1:257: lists and objects", 0), 0u);
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":\n";
  EXPECT_EQ(parseJson(objects, "deep.json", value).rfind("deep.json:257:1: lists and objects", 0), 0u);

  // Brackets inside texts are no nesting, and do not move the fault.
  std::string quoted = "[\"[[[{{\\\"[\", " + std::string(kMaxJsonNesting, '[');
  // The opening part takes 13 columns and leaves one list open; its escaped quote does not end the
  // text. The 256 brackets after it start at column 14, and the last of them is level 257, at
  // column 13 + 256 = 269.
  EXPECT_EQ(parseJson(quoted, "deep.json", value).rfind("deep.json:1:269: lists and objects", 0), 0u);
}

TEST(JsonFile, ShouldKeepMembersInFileOrderWhenAskedAndReportMissingFiles) {
  nlohmann::ordered_json ordered;
  // zeta comes before alpha, which a sorted object would swap, and 18446744073709551615 is the
  // largest unsigned 64-bit number, which a detour through double would round.
  ASSERT_EQ(parseJson(R"({"zeta": 1, "alpha": [true, null, "x", -2, 18446744073709551615, 0.5]})", "o.json", ordered), "");
  EXPECT_EQ(ordered.dump(), R"({"zeta":1,"alpha":[true,null,"x",-2,18446744073709551615,0.5]})");
  EXPECT_EQ(parseJson("{\"a\": 1e999}", "o.json", ordered), "o.json:1:7: number overflow parsing '1e999', at a");

  const std::string dir = dataDir() + "/JsonFile";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/good.json") << "{\"a\": [1, 2]}"; }
  nlohmann::json value;
  ASSERT_EQ(readJsonFile(dir + "/good.json", value), "");
  EXPECT_EQ(value, nlohmann::json::parse("{\"a\": [1, 2]}"));
  // With no text to point into, the message carries the path but no line or column.
  EXPECT_EQ(readJsonFile(dir + "/missing.json", value), dir + "/missing.json: cannot be read");
}

}  // namespace
}  // namespace gs::test
