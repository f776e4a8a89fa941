// [FieldCodec] Scene-data values that a plain conversion would wrap, round
// to infinity or take half of: each is refused with what was expected, and
// the values at the edges of each range still arrive exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/curve.h"
#include "engine/core/field_codec.h"

namespace gs::test {
namespace {

// Parses the text and hands it to the codec of T with a fresh context. The result is the codec's
// complaint, empty when the value was taken, so the tests compare it with "" or with the full
// message.
template <class T>
std::string decode(const char* text, T& out) {
  ContentContext ctx("codec.json");
  return FieldCodec<T>::decode(Json::parse(text), out, ctx);
}

// Only A and B are named, yet 255 is accepted below: the range checked is that of the underlying
// byte, not the list of enumerators.
enum class Small : std::uint8_t { A, B };

TEST(FieldCodec, ShouldTakeWholeNumbersOnlyWithinTheirType) {
  struct Case {
    const char* text;
    bool fitsInt, fitsUnsigned, fitsByteEnum;
  };
  // The values sit on or just past the edges. 2147483648 is 2^31, one too many for int but fine
  // unsigned; 4294967296 is 2^32, which a plain cast to 32 bits would turn into 0.
  const Case cases[] = {
      {"2147483647", true, true, false},   {"-2147483648", true, false, false}, {"2147483648", false, true, false},
      {"4294967296", false, false, false}, {"18446744073709551615", false, false, false},
      {"-9223372036854775808", false, false, false}, {"255", true, true, true}, {"256", true, true, false},
      {"-1", true, false, false},
  };
  for (const Case& c : cases) {
    const Json j = Json::parse(c.text);
    // The starting values differ from what the cases decode to, so a write by a refused decode
    // would show.
    int i = 7;
    std::uint32_t u = 7;
    Small e = Small::B;
    EXPECT_EQ(decode(c.text, i).empty(), c.fitsInt) << c.text;
    EXPECT_EQ(decode(c.text, u).empty(), c.fitsUnsigned) << c.text;
    EXPECT_EQ(decode(c.text, e).empty(), c.fitsByteEnum) << c.text;
    EXPECT_EQ(i, c.fitsInt ? j.get<std::int64_t>() : 7) << "a refused value leaves the field alone: " << c.text;
    EXPECT_EQ(u, c.fitsUnsigned ? j.get<std::uint64_t>() : 7) << c.text;
    // 255 is the one case that fits the byte enum, so its result is written out here; another
    // accepted byte value would need its own expectation.
    EXPECT_EQ(e, c.fitsByteEnum ? Small{255} : Small::B) << c.text;
  }
  int i = 0;
  EXPECT_EQ(decode("4294967296", i), "expected a whole number from -2147483648 to 2147483647, got the number 4294967296");
  // The decimal point makes this a floating-point number in JSON, so it is refused although its
  // value is whole.
  EXPECT_EQ(decode("3.0", i), "expected a whole number, got the number 3.0");
}

TEST(FieldCodec, ShouldKeepNumbersForFloatsWithinAFloat) {
  float f = 0;
  EXPECT_EQ(decode("3.4e38", f), "");
  EXPECT_FLOAT_EQ(f, 3.4e38f);
  EXPECT_EQ(decode("1e-50", f), "") << "too small to tell from 0 is 0, not an error";
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(decode("3.5e38", f), "expected a number between -3.4e38 and 3.4e38, got the number 3.5e+38");
  EXPECT_EQ(decode("18446744073709551615", f), "") << "a large whole number is a large float";
  ContentContext ctx("codec.json");
  // JSON text cannot spell NaN, so the value is built directly instead of going through decode().
  EXPECT_EQ(FieldCodec<float>::decode(Json(std::numeric_limits<double>::quiet_NaN()), f, ctx),
            "expected a finite number");
  double d = 0;
  EXPECT_EQ(decode("1e300", d), "") << "a double field takes what a double holds";

  Vec3 v;
  // Items count from 0, so item 1 is the -1e39. The message of the inner float is appended to that
  // of the vector.
  EXPECT_EQ(decode("[1, -1e39, 0]", v), "expected [x, y, z], item 1: expected a number between -3.4e38 and 3.4e38, "
                                        "got the number -1e+39");
  Color c;
  EXPECT_NE(decode("[1, 1, 1e40]", c), "");
  AnimationCurve curve;
  EXPECT_EQ(decode("[[0, 1], [1, 1e39]]", curve),
            "curve key 1: expected a number between -3.4e38 and 3.4e38, got the number 1e+39");
}

TEST(FieldCodec, ShouldReadQuaternionsOfLargeComponentsAsTheirDirection) {
  Quat q;
  ASSERT_EQ(decode("[0, 1e30, 0, 1e30]", q), "");
  EXPECT_NEAR(q.y, 0.70710678f, 1e-6f) << "the squares overflow a float, not the rotation";
  EXPECT_NEAR(q.w, 0.70710678f, 1e-6f);
}

TEST(FieldCodec, ShouldTakeColoursOfHexDigitsOnly) {
  Color c;
  EXPECT_EQ(decode("\"#ff8000\"", c), "");
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
  // Each text has six characters after the #, so a check of length alone would pass them. Signs,
  // spaces and 0x are what common number parsers accept.
  for (const char* text : {"\"#-00001\"", "\"# fffff\"", "\"#+ffff0\"", "\"#0x1234\"", "\"#ff80zz\""})
    EXPECT_EQ(decode(text, c).rfind("expected a colour", 0), 0u) << text;
}

TEST(FieldCodec, ShouldTakeLayerMasksOfThirtyTwoBitsWrittenEitherWay) {
  LayerMask m;
  ASSERT_EQ(decode("-1", m), "");
  EXPECT_EQ(m.value, -1);
  ASSERT_EQ(decode("4294967295", m), "");
  EXPECT_EQ(m.value, -1) << "every layer, written unsigned";
  // 2^31 sets bit 31 alone, the highest layer, which as a signed int is the lowest value.
  ASSERT_EQ(decode("2147483648", m), "");
  EXPECT_TRUE(m.contains(31));
  EXPECT_EQ(decode("4294967296", m), "expected a layer mask of 32 bits, got the number 4294967296");
  EXPECT_EQ(decode("-2147483649", m), "expected a layer mask of 32 bits, got the number -2147483649");
  Layer l;
  EXPECT_EQ(decode("4294967305", l), "expected a layer 0..31, got the number 4294967305") << "2^32 + 9 is not layer 9";
}

}  // namespace
}  // namespace gs::test
