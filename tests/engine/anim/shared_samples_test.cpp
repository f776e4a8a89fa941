// [Animation][SharedSamples] Controllers of one animation phase share the
// sampling of a clip at a time, and the buffers they blend their poses in:
// what a crowd gets must be, bit for bit, what each controller computes
// alone, whichever clips and times its neighbours play. Also the cache on its own: the same samples and root motion as the
// clip gives, past its growth, and letting go of the clips once cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_sample_cache.h"

namespace gs::test {
namespace {

bool sameBits(const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size) == 0; }

// A gait from two mirrored key poses with root motion, as a body walks or
// runs: legs, arms, spine and head turned, the hips moved.
std::string gaitClip(float length, float speed, float swing, float knee, float arms, float hipsHigh) {
  Json contact = {{"at", 0},
                  {"rotation", {{"LeftUpperLeg", {-swing, 0, 0}}, {"RightUpperLeg", {swing, 0, 0}},
                                {"RightLowerLeg", {knee * 0.4f, 0, 0}}, {"LeftUpperArm", {arms, 0, 0}},
                                {"RightUpperArm", {-arms, 0, 0}}, {"Spine", {4, -5, 0}}, {"Head", {-3, 5, 0}}}},
                  {"position", {{"Hips", {0, 0.93, 0}}}}};
  Json passing = {{"at", 0.25},
                  {"rotation", {{"LeftUpperLeg", {0, 0, 0}}, {"RightUpperLeg", {-8, 0, 0}},
                                {"RightLowerLeg", {knee, 0, 0}}, {"LeftUpperArm", {0, 0, 0}},
                                {"RightUpperArm", {0, 0, 0}}, {"Spine", {4, 0, 0}}, {"Head", {-3, 0, 0}}}},
                  {"position", {{"Hips", {0, hipsHigh, 0}}}}};
  return Json{{"generator", "poses"},
              {"params", {{"length", length}, {"mirror", true}, {"rootVelocity", {0, 0, speed}},
                          {"poses", {contact, passing}}}}}
      .dump();
}
const std::string kWalkClip = gaitClip(1.1f, 1.0f, 25, 35, 15, 0.96f);
const std::string kRunClip = gaitClip(0.7f, 3.5f, 40, 80, 40, 0.99f);
const std::string kIdleClip = R"({"generator": "poses", "params": {"length": 2.4, "poses": [
  {"at": 0, "rotation": {"Chest": [0, 0, 0], "Head": [0, -2, 0], "LeftUpperArm": [8, 0, -4], "RightUpperArm": [8, 0, 4]}},
  {"at": 0.5, "rotation": {"Chest": [-2.5, 0, 0], "Head": [1, 2, 0], "LeftUpperArm": [11, 0, -6], "RightUpperArm": [11, 0, 6]}}]}})";

// Walk and run with root motion, a masked second layer, and a third layer
// whose default state has a clip that moves no bone.
const std::string kCrowdController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 0.5}],
  "clips": {
    "walk": )" + kWalkClip + R"(, "run": )" + kRunClip + R"(,
    "idle": )" + kIdleClip + R"(, "nothing": {"length": 1, "loop": true}},
  "layers": [
    {"name": "BaseLayer", "states": [
      {"name": "Walk", "clip": "walk", "loop": true},
      {"name": "Run", "clip": "run", "loop": true},
      {"name": "Move", "loop": true, "blendTree": {"parameter": "Speed",
        "motions": [{"clip": "walk", "threshold": 0}, {"clip": "run", "threshold": 1}]}}]},
    {"name": "Upper Body", "weight": 0.6, "mask": ["Spine", "Chest", "Head", "LeftUpperArm", "RightUpperArm"],
     "states": [{"name": "Idle", "clip": "idle", "loop": true}]},
    {"name": "Cinematic", "weight": 1, "states": [{"name": "Empty", "clip": "nothing"}]}]})";

ClipRef clipFrom(const std::string& json) {
  std::string error;
  ClipRef clip = AnimationClip::fromJson(Json::parse(json), "test", "test.json", &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// How one body of the crowd is started: its base state (cross-faded into at
// the second frame when `fadeTo` is set), where in it, and its blend value.
struct Start {
  const char* state;
  float normalizedTime;
  float speed;
  const char* fadeTo;
};

struct Body {
  Animator* animator;
  std::vector<Transform*> bones;
};

Body spawn(World& world, const ControllerRef& controller, const Start& start, int index) {
  SceneObject& o = world.create("Body");
  o.transform().setPosition({static_cast<float>(index) * 3, 0, 0});
  buildSkeleton(world, o.transform(), SkeletonSpec::mannequin());
  Animator& a = o.addComponent<Animator>();
  a.setController(controller);
  a.SetFloat("Speed", start.speed);
  a.Play(start.state, 0, start.normalizedTime);
  Body b{&a, {}};
  for (const auto& name : controller->boneSlots) b.bones.push_back(a.findBone(name));
  return b;
}

TEST(SharedSamples, ShouldGiveEachOfACrowdThePoseItComputesAlone) {
  ControllerRef controller = controllerFrom(kCrowdController);
  ASSERT_TRUE(controller);
  // Pairs at the same clip and time, the same clip at other times, other
  // clips at the same time (every state starts at 0), blends and a cross-fade.
  const Start starts[] = {
      {"Walk", 0, 0.5f, nullptr},  {"Walk", 0, 0.5f, nullptr}, {"Run", 0, 0.5f, nullptr},
      {"Walk", 0.3f, 0.5f, nullptr}, {"Move", 0, 0.25f, nullptr}, {"Move", 0, 0.75f, nullptr},
      {"Move", 0, 0.75f, nullptr}, {"Walk", 0, 0.5f, "Run"},    {"Run", 0.3f, 0.5f, "Walk"},
  };
  World crowdWorld{ProjectSettings::project()};
  std::vector<Body> crowd;
  std::vector<std::unique_ptr<World>> aloneWorlds;
  std::vector<Body> alone;
  for (std::size_t i = 0; i < std::size(starts); ++i) {
    crowd.push_back(spawn(crowdWorld, controller, starts[i], static_cast<int>(i)));
    aloneWorlds.push_back(std::make_unique<World>(ProjectSettings::project()));
    alone.push_back(spawn(*aloneWorlds.back(), controller, starts[i], static_cast<int>(i)));
  }
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 1)
      for (std::size_t i = 0; i < std::size(starts); ++i)
        if (starts[i].fadeTo) {
          crowd[i].animator->CrossFade(starts[i].fadeTo, 0.4f, 0);
          alone[i].animator->CrossFade(starts[i].fadeTo, 0.4f, 0);
        }
    crowdWorld.step(1 / 60.0f);
    for (auto& w : aloneWorlds) w->step(1 / 60.0f);
    for (std::size_t i = 0; i < std::size(starts); ++i) {
      SCOPED_TRACE(testing::Message() << "body " << i << " frame " << frame);
      for (std::size_t s = 0; s < crowd[i].bones.size(); ++s) {
        Quat r = crowd[i].bones[s]->localRotation(), ra = alone[i].bones[s]->localRotation();
        Vec3 p = crowd[i].bones[s]->localPosition(), pa = alone[i].bones[s]->localPosition();
        ASSERT_TRUE(sameBits(&r, &ra, sizeof r)) << controller->boneSlots[s];
        ASSERT_TRUE(sameBits(&p, &pa, sizeof p)) << controller->boneSlots[s];
      }
      Vec3 d = crowd[i].animator->deltaPosition(), da = alone[i].animator->deltaPosition();
      Quat t = crowd[i].animator->deltaRotation(), ta = alone[i].animator->deltaRotation();
      ASSERT_TRUE(sameBits(&d, &da, sizeof d));
      ASSERT_TRUE(sameBits(&t, &ta, sizeof t));
    }
  }
  // The starts above lead apart: the crowd does not all play one pose.
  auto samePose = [&](std::size_t i, std::size_t j) {
    for (std::size_t s = 0; s < crowd[i].bones.size(); ++s) {
      Quat a = crowd[i].bones[s]->localRotation(), b = crowd[j].bones[s]->localRotation();
      if (!sameBits(&a, &b, sizeof a)) return false;
    }
    return true;
  };
  EXPECT_TRUE(samePose(0, 1));
  EXPECT_FALSE(samePose(0, 2));
  EXPECT_FALSE(samePose(0, 3));
  EXPECT_FALSE(samePose(4, 5));
  EXPECT_TRUE(samePose(5, 6));
}

TEST(SharedSamples, ShouldPoseAtItsIntervalWhileTheBodyMovesAsAtTheFullRate) {
  ControllerRef controller = controllerFrom(kCrowdController);
  ASSERT_TRUE(controller);
  // Pairs in worlds of their own: one at the full rate, one posing every
  // `interval` frames, set to it and back to the full rate on the way.
  for (int interval : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "every " << interval << " frames");
    World fullWorld{ProjectSettings::project()}, lodWorld{ProjectSettings::project()};
    const Start start{"Move", 0.1f, 0.5f, nullptr};
    Body full = spawn(fullWorld, controller, start, 0);
    Body lod = spawn(lodWorld, controller, start, 0);
    lod.animator->setPoseInterval(interval);
    auto bonesMatch = [](const Body& a, const Body& b) {
      for (std::size_t s = 0; s < a.bones.size(); ++s) {
        Quat r = a.bones[s]->localRotation(), rb = b.bones[s]->localRotation();
        Vec3 p = a.bones[s]->localPosition(), pb = b.bones[s]->localPosition();
        if (!sameBits(&r, &rb, sizeof r) || !sameBits(&p, &pb, sizeof p)) return false;
      }
      return true;
    };
    int posed = 0;
    std::vector<Quat> before;
    for (int frame = 0; frame < 36; ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      if (frame == 30) lod.animator->setPoseInterval(1);
      before.clear();
      for (Transform* bone : lod.bones) before.push_back(bone->localRotation());
      fullWorld.step(1 / 60.0f);
      lodWorld.step(1 / 60.0f);
      // Root motion is that of the full rate, bit for bit, every frame.
      Vec3 d = lod.animator->deltaPosition(), df = full.animator->deltaPosition();
      Quat t = lod.animator->deltaRotation(), tf = full.animator->deltaRotation();
      ASSERT_TRUE(sameBits(&d, &df, sizeof d));
      ASSERT_TRUE(sameBits(&t, &tf, sizeof t));
      // The bones take the full rate's pose when posed, and keep theirs between.
      bool moved = false;
      for (std::size_t s = 0; s < lod.bones.size(); ++s) moved |= !(lod.bones[s]->localRotation() == before[s]);
      if (moved) {
        ++posed;
        EXPECT_TRUE(bonesMatch(lod, full));
      }
      if (frame >= 30) {
        EXPECT_TRUE(moved && bonesMatch(lod, full)) << "back at the full rate";
      }
    }
    // Thirty frames at the interval, then six at the full rate.
    EXPECT_EQ(posed, 30 / interval + 6);
  }
}

TEST(SharedSamples, ShouldLeaveThePoseBelowAloneUnderALayerWhoseClipMovesNoBone) {
  std::string withEmpty = kCrowdController;
  std::string without = withEmpty.substr(0, withEmpty.find(",\n    {\"name\": \"Cinematic\"")) + "]}";
  ControllerRef a = controllerFrom(withEmpty), b = controllerFrom(without);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->layers.size(), 3u);
  ASSERT_EQ(b->layers.size(), 2u);
  World wa{ProjectSettings::project()}, wb{ProjectSettings::project()};
  Body ba = spawn(wa, a, {"Move", 0.2f, 0.4f, nullptr}, 0), bb = spawn(wb, b, {"Move", 0.2f, 0.4f, nullptr}, 0);
  for (int frame = 0; frame < 10; ++frame) {
    wa.step(1 / 60.0f);
    wb.step(1 / 60.0f);
  }
  for (std::size_t s = 0; s < ba.bones.size(); ++s) {
    Quat ra = ba.bones[s]->localRotation(), rb = bb.bones[s]->localRotation();
    EXPECT_TRUE(sameBits(&ra, &rb, sizeof ra)) << a->boneSlots[s];
  }
}

TEST(SharedSamples, ShouldSampleAndMoveTheRootAsTheClipDoesAndLetGoOfClipsWhenCleared) {
  ClipRef walk = clipFrom(kWalkClip), idle = clipFrom(kIdleClip);
  ASSERT_TRUE(walk && idle);
  ClipSampleCache cache;
  // Enough distinct keys to make the table grow several times, each clip
  // asked for at every time; each key twice, the second time from what the
  // first left.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 300; ++i) {
      const ClipRef& clip = i % 2 ? walk : idle;
      float t = static_cast<float>(i / 2) * 0.013f;
      SCOPED_TRACE(testing::Message() << "pass " << pass << " key " << i);
      ClipSampleCache::Pose pose = cache.pose(clip, t);
      for (std::size_t k = 0; k < clip->tracks.size(); ++k) {
        const BoneTrack& track = clip->tracks[k];
        if (!track.rotation.empty()) {
          Quat want = clip->sampleRotation(track, t);
          ASSERT_TRUE(sameBits(&pose.rotation[k], &want, sizeof want)) << track.bone;
        }
        if (!track.position.empty()) {
          Vec3 want = clip->samplePosition(track, t);
          ASSERT_TRUE(sameBits(&pose.position[k], &want, sizeof want)) << track.bone;
        }
      }
      Vec3 move, wantMove;
      Quat turn, wantTurn;
      cache.rootDelta(clip, t, t * 3 + 0.5f, move, turn);
      clip->rootDelta(t, t * 3 + 0.5f, wantMove, wantTurn);
      ASSERT_TRUE(sameBits(&move, &wantMove, sizeof move));
      ASSERT_TRUE(sameBits(&turn, &wantTurn, sizeof turn));
    }
  }
  EXPECT_GT(walk.use_count(), 1);
  cache.clear();
  EXPECT_EQ(walk.use_count(), 1);
  EXPECT_EQ(idle.use_count(), 1);
}

}  // namespace
}  // namespace gs::test
