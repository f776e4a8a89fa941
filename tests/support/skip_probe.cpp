// A suite for checking what the shared main makes of skips: it is run by the
// skip-policy test with a filter, never on its own.
#include <gtest/gtest.h>

namespace {

TEST(SkipProbe, Passes) { SUCCEED(); }
TEST(SkipProbe, Skips) { GTEST_SKIP() << "the probe skips on purpose"; }
TEST(SkipProbe, Fails) { ADD_FAILURE() << "the probe fails on purpose"; }

}  // namespace
