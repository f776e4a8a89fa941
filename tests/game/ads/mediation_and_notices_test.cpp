// [Ads][MediationManager][ExtraItemADs] The long-lived banner manager: one
// copy, the banner up once the service has started, the rewarded video
// paying, failed loads asked for again after a growing wait, the medium
// banner on its own unit. The notices: each slides out after its time.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/extra_item_ads.h"
#include "game/ads/mediation_manager.h"

namespace gs::test {
namespace {

// Clears the static banner manager around each test, after the base set-up and before the base
// tear-down, so that the first manager a test adds is the one that stays.
class MediationTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    MediationManager::Instance.reset();
  }
  void TearDown() override {
    MediationManager::Instance.reset();
    AdsTest::TearDown();
  }
  MediationManager& addMediation() {
    MediationManager& m = world.create("Mediation").addComponent<MediationManager>();
    // Longer than the fixture's 0.5 s load time, so the service has started and the first loads
    // have answered when the test goes on.
    run(0.7f);
    return m;
  }
  int requestsFor(const std::string& unit) const {
    int n = 0;
    // Each comparison adds 0 or 1. The cast is needed because service() is not const; the list is
    // only read.
    for (const auto& r : const_cast<MediationTest*>(this)->service().requests()) n += r.unitId == unit;
    return n;
  }
};

TEST_F(MediationTest, OneCopyShowsTheBannerOnceTheServiceHasStarted) {
  MediationManager& m = addMediation();
  EXPECT_TRUE(logged("again"));
  EXPECT_EQ(MediationManager::Instance.get(), &m);
  ASSERT_NE(service().bannerStrip(), nullptr);
  EXPECT_TRUE(service().bannerStrip()->activeSelf());
  // Held by Ref because this copy destroys itself: a Ref reads as null afterwards, where a plain
  // reference would dangle.
  Ref<SceneObject> second(&world.create("Mediation Again"));
  second->addComponent<MediationManager>();
  EXPECT_TRUE(logged("not again"));
  // A single frame, enough for the later copy to be gone.
  run(0.1f);
  EXPECT_FALSE(second) << "the later copy removed itself";
  m.RequestNativeBanner();
  EXPECT_EQ(service().requests().back().unitId, m.nativeBanner_Id) << "the medium banner's own unit";
  EXPECT_NE(m.nativeBanner_Id, m.banner_Id);
}

TEST_F(MediationTest, TheRewardedVideoPaysAndAFailedLoadWaitsLongerEachTime) {
  MediationManager& m = addMediation();
  m.ShowAdmobRewardedVideo();
  // 3.2 s passes the 3 s a rewarded video needs before the close is pressed; the coins are checked
  // after that close.
  watchAndClose(3.2f);
  EXPECT_EQ(gc->coinMoney, 100);
  EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));

  // With a fill rate of 0 no load succeeds, so each request leads to another wait.
  setFill(0);
  m.RequestInterstitial();
  // Counted after the first request, so the difference below holds only the repeats.
  const int before = requestsFor(m.interstitial_Id);
  // The four waits add up to 2 + 4 + 8 + 16 = 30 s. A further doubled wait of 32 s could not end
  // before 62 s, so 60 s leaves room for exactly four repeats.
  run(60.0f);
  EXPECT_EQ(requestsFor(m.interstitial_Id) - before, 4) << "after 2, 4, 8 and 16 s; not once a frame";
}

TEST(ExtraItemADsNotices, EachSlidesOutAfterItsTime) {
  World world;
  // A setting shared by the whole process, so it is switched back on at the end for the tests that
  // follow.
  UIAnimation::setAutoAnimation(false);
  SceneObject& panel = world.create("Notices");
  ExtraItemADs& notices = panel.addComponent<ExtraItemADs>();
  // Member pointers let one loop drive every notice: the method that shows it, the field holding
  // its element, and the seconds it stays. Two of the methods share the MagazineFull element.
  struct Case {
    void (ExtraItemADs::*in)();
    Ref<SceneObject> ExtraItemADs::*element;
    float seconds;
  };
  const Case cases[] = {{&ExtraItemADs::armorPick_in, &ExtraItemADs::armorEquiped, 3},
                        {&ExtraItemADs::ammoPick_in, &ExtraItemADs::AmmoEquiped, 3},
                        {&ExtraItemADs::healthPick_in, &ExtraItemADs::healthEquiped, 3},
                        {&ExtraItemADs::healthfull_in, &ExtraItemADs::healthFull, 3},
                        {&ExtraItemADs::headshoot_in, &ExtraItemADs::HeadShoot, 2},
                        {&ExtraItemADs::MagazineFull_in, &ExtraItemADs::MagazineFull, 3},
                        {&ExtraItemADs::Resetmagzine, &ExtraItemADs::MagazineFull, 3},
                        {&ExtraItemADs::FreeGrenade_in, &ExtraItemADs::FreeGrenade, 3}};
  for (const Case& c : cases) {
    SceneObject& e = world.create("Notice", &panel.transform());
    e.addComponent<RectTransform>();
    UIAnimationItem& item = e.addComponent<UIAnimationItem>();
    item.duration = 0.2f;
    // The field is pointed at this row's new element, so the second MagazineFull row does not meet
    // an item that has already slid out.
    notices.*c.element = Ref<SceneObject>(&e);
    // One frame for the new item to start before it is told to slide in.
    world.step(0.1f);
    (notices.*c.in)();
    // Stops one step short of the time: 29 steps or 2.9 s for a 3 s notice, 19 steps or 1.9 s for
    // a 2 s one.
    for (float t = 0; t < c.seconds - 0.15f; t += 0.1f) world.step(0.1f);
    EXPECT_EQ(item.state(), UIAnimationItem::State::In) << c.seconds << " s notice, still in";
    // Three more steps end 0.2 s past the time, at 3.2 s or 2.2 s. The item may be moving or
    // already out by then, so the check only asks that it is no longer in.
    for (int i = 0; i < 3; ++i) world.step(0.1f);
    EXPECT_NE(item.state(), UIAnimationItem::State::In) << c.seconds << " s notice, on its way out";
  }
  UIAnimation::setAutoAnimation(true);
}

}  // namespace
}  // namespace gs::test
