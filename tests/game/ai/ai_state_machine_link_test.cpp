// [AI][Links] The curves and layer lists the animation-state links are given
// read back what they write, in the record form or written bare.
#include <gtest/gtest.h>

#include "game/ai/ai_state_machine_link.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

TEST(AnimationLinkRecords, CurvesAndLayerListsReadBackWhatTheyWriteInEitherForm) {
  IdentityContext ctx;
  Json keys = Json::parse("[[0, 0, 0, 0], [0.5, 2, 0, 0], [1, 0, 0, 0]]");
  expectRecordRoundTrip<CustomCurve>({{"_curve", keys}}, ctx);
  expectRecordRoundTrip<StringList>({{"_stringList", {"Cinematic", "Upper Body"}}}, ctx);

  // A link's own curve and list may be written bare; they are written back in the record form.
  CustomCurvePtr curve;
  ASSERT_EQ(FieldCodec<CustomCurvePtr>::decode(keys, curve, ctx), "");
  ASSERT_TRUE(curve);
  EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 2);
  EXPECT_EQ(FieldCodec<CustomCurvePtr>::encode(curve), (Json{{"_curve", keys}}));
  StringListPtr layers;
  ASSERT_EQ(FieldCodec<StringListPtr>::decode(Json::array({"Cinematic"}), layers, ctx), "");
  ASSERT_TRUE(layers);
  EXPECT_EQ(FieldCodec<StringListPtr>::encode(layers), (Json{{"_stringList", Json::array({"Cinematic"})}}));

  std::string err = FieldCodec<StringListPtr>::decode(Json{{"_stringLst", Json::array({"Cinematic"})}}, layers, ctx);
  EXPECT_NE(err.find("unknown member \"_stringLst\""), std::string::npos) << err;
  EXPECT_EQ(FieldCodec<StringListPtr>::decode(Json(), layers, ctx), "");
  EXPECT_FALSE(layers) << "null leaves the link without a list";
}

}  // namespace
}  // namespace gs::test
