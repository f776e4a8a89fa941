// [Animation][Animator] Layers and their weights and masks, state names,
// parameters by name and hash, humanoid bones, a disabled controller, the
// look-at and loading from scene data.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace gs::test {
namespace {

// The base layer turns the hips and the head by +90 about y; "Upper Body"
// (masked to the head) turns them by -90, or adds -30 when additive.
std::string layered(const char* blending, float weight) {
  // The blending word and the weight are spliced into the JSON, and the word also picks the clip:
  // "additive" plays "nod", anything else "upper". "base" and "upper" hold a single key per bone,
  // so their pose is the same at any time, while "nod" runs from 0 to -30 and needs the time to be
  // known. "upper" keys the hips too, so a mask that failed to hold them back would show.
  return std::string(R"({"clips": {
      "base": {"length": 1, "loop": true, "bones": {"Hips": {"rotation": [[0, [0, 90, 0]]]}, "Head": {"rotation": [[0, [0, 90, 0]]]}}},
      "upper": {"length": 1, "loop": true, "bones": {"Hips": {"rotation": [[0, [0, -90, 0]]]}, "Head": {"rotation": [[0, [0, -90, 0]]]}}},
      "nod": {"length": 1, "loop": true, "bones": {"Head": {"rotation": [[0, [0, 0, 0]], [1, [0, -30, 0]]]}}}},
    "layers": [
      {"name": "BaseLayer", "states": [{"name": "Idle", "clip": "base"}]},
      {"name": "Upper Body", "blending": ")") + blending + R"(", "weight": )" + std::to_string(weight) +
         R"(, "mask": ["Head"], "states": [{"name": "Idle", "clip": ")" +
         (std::string(blending) == "additive" ? "nod" : "upper") + R"("}]}]})";
}

class AnimatorLayers : public AnimTest {};

// Follows one head angle through the weights 0.5, 1 and 0 of the upper layer. Each new weight
// needs a frame before the bones show it, while the getter answers at once.
TEST_F(AnimatorLayers, ShouldBlendAnOverrideLayerByItsWeightOnlyOnMaskedBones) {
  Animator& a = make(layered("override", 0.5f));
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_EQ(a.GetLayerIndex("Upper Body"), 1);
  EXPECT_EQ(a.GetLayerIndex("Lower Body"), -1);
  EXPECT_EQ(a.GetLayerName(1), "Upper Body");
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
  frames(1);
  EXPECT_NEAR(findBone("Head")->localEulerAngles().y, 0.0f, 0.01f) << "half of +90 and half of -90";
  EXPECT_NEAR(findBone("Hips")->localEulerAngles().y, 90.0f, 0.01f) << "outside the mask";

  a.SetLayerWeight(1, 1);
  frames(1);
  // At full weight the upper layer replaces the base turn entirely; its -90 reads back as 270.
  EXPECT_NEAR(findBone("Head")->localEulerAngles().y, 270.0f, 0.01f);
  a.SetLayerWeight(1, 0);
  frames(1);
  EXPECT_NEAR(findBone("Head")->localEulerAngles().y, 90.0f, 0.01f);
  // Weights above 1 are clamped on the way in, so 7 reads back as 1.
  a.SetLayerWeight(1, 7);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
  a.SetLayerWeight(0, 0.2f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f) << "the base layer always plays fully";
}

TEST_F(AnimatorLayers, ShouldAddAnAdditiveLayersTurnAwayFromItsFirstFrame) {
  // Only the turn relative to the clip's first key is added to the base pose, so the head ends at
  // 90 - 15 = 75.
  make(layered("additive", 1));
  // The first frame shows the clip at time 0 and the other four advance it by 4 x 0.125 = 0.5 s,
  // which is why five frames make half of the 1 s clip.
  frames(5);  // half a pass: the nod has turned -15
  EXPECT_NEAR(findBone("Head")->localEulerAngles().y, 75.0f, 0.01f);
}

TEST_F(AnimatorLayers, ShouldNameStatesByShortAndLayerQualifiedNames) {
  Animator& a = make(layered("override", 1));
  frames(1);
  AnimatorStateInfo base = a.GetCurrentAnimatorStateInfo(0), upper = a.GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(base.IsName("Idle"));
  EXPECT_TRUE(base.IsName("BaseLayer.Idle"));
  EXPECT_FALSE(base.IsName("Upper Body.Idle"));
  EXPECT_TRUE(upper.IsName("Upper Body.Idle"));
  // Both layers call their state "Idle", so the short hashes agree and only the full path, layer
  // name included, tells the two apart.
  EXPECT_EQ(base.shortNameHash, upper.shortNameHash);
  EXPECT_NE(base.fullPathHash, upper.fullPathHash);
  EXPECT_EQ(base.fullPathHash, stringToHash("BaseLayer.Idle"));
  EXPECT_TRUE(a.HasState(1, stringToHash("Upper Body.Idle")));
  // A layer index past the last one yields an info that is not valid.
  EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(5).valid());
}

class AnimatorParameters : public AnimTest {};

TEST_F(AnimatorParameters, ShouldReadAndWriteByNameAndHashAndLogAnUnknownNameOnce) {
  Animator& a = make(R"({"parameters": [{"name": "Speed", "type": "float", "default": 1.5},
      {"name": "Attack", "type": "int", "default": 3}, {"name": "Feeding", "type": "bool"}, {"name": "Hit", "type": "trigger"}],
    "clips": {"c": )" + yawClip(1, 0) + R"(}, "layers": [{"name": "BaseLayer", "states": [{"name": "S", "clip": "c"}]}]})");
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(a.GetInteger(stringToHash("Attack")), 3);
  a.SetFloat(Animator::StringToHash("Speed"), 2.5f);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  a.SetBool("Feeding", true);
  EXPECT_TRUE(a.GetBool(stringToHash("Feeding")));
  a.SetTrigger(stringToHash("Hit"));
  // No frame has run since the trigger was set and no transition exists to use it up, so it still
  // reads as true.
  EXPECT_TRUE(a.GetBool("Hit"));

  std::vector<std::string> lines;
  // The listener holds a reference to the local vector, so it is removed before the first ASSERT,
  // which could leave the test early and let the listener outlive the vector.
  int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
  a.SetFloat("Sped", 1);
  a.SetFloat("Sped", 2);
  EXPECT_FLOAT_EQ(a.GetFloat("Sped"), 0.0f);
  a.SetFloat("Attack", 1.0f);  // an int, not a float
  removeLogListener(token);
  // Three uses of "Sped", two writes and one read, share one line; the write of the wrong type to
  // "Attack" gives the second and leaves its value at 3.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("has no parameter \"Sped\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("is not a float"), std::string::npos) << lines[1];
  EXPECT_EQ(a.GetInteger("Attack"), 3);
}

TEST_F(AnimatorParameters, ShouldWeighABlendTreeByItsParameter) {
  // The motions are listed with the higher threshold first, so the result must not depend on their
  // order in the data.
  Animator& a = make(R"({"parameters": [{"name": "Speed", "type": "float"}],
    "clips": {"walk": {"length": 1, "loop": true, "bones": {"Hips": {"rotation": [[0, [0, 0, 0]]]}}},
              "run": {"length": 0.5, "loop": true, "bones": {"Hips": {"rotation": [[0, [0, 60, 0]]]}}}},
    "layers": [{"name": "BaseLayer", "states": [{"name": "Move", "blendTree": {"parameter": "Speed",
       "motions": [{"clip": "run", "threshold": 3}, {"clip": "walk", "threshold": 1}]}}]}]})");
  struct Case {
    float speed, yaw, length;
  };
  // Speeds 0 and 9 lie outside the thresholds 1 and 3 and hold the nearest motion. Speed 2 is
  // halfway, so both the yaw (0 and 60 give 30) and the length (1 and 0.5 give 0.75) are averaged.
  for (Case c : {Case{0, 0, 1}, Case{2, 30, 0.75f}, Case{3, 60, 0.5f}, Case{9, 60, 0.5f}}) {
    SCOPED_TRACE(c.speed);
    a.SetFloat("Speed", c.speed);
    frames(1);
    EXPECT_NEAR(findBone("Hips")->localEulerAngles().y, c.yaw, 0.05f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, c.length);
  }
}

class AnimatorBones : public AnimTest {};

TEST_F(AnimatorBones, ShouldFindHumanoidBonesThroughTheMap) {
  Animator& a = make(layered("override", 0));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Head), findBone("Head"));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::LeftFoot), findBone("LeftFoot"));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Jaw), nullptr) << "the mannequin has none";
  // The map is indexed by the enum's value and edited in place, so rebind() follows before the
  // lookup is expected to give the neck.
  a.humanBones.boneNames[static_cast<int>(HumanBodyBones::Jaw)] = "Neck";
  a.rebind();
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Jaw), findBone("Neck"));
}

TEST_F(AnimatorBones, ShouldLeaveTheBonesToOthersWhileDisabled) {
  Animator& a = make(layered("override", 0));
  frames(2);
  Transform* hips = findBone("Hips");
  EXPECT_NEAR(hips->localEulerAngles().y, 90.0f, 0.01f);
  a.setEnabled(false);
  hips->setLocalRotation(Quat::euler(0, 10, 0));  // the ragdoll moves it
  // Read after disabling, so that the three frames below, 0.375 s in all, would show up as a
  // difference if the clip still ran.
  float t = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
  frames(3);
  EXPECT_NEAR(hips->localEulerAngles().y, 10.0f, 0.01f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, t) << "nothing advances";
  a.setEnabled(true);
  frames(1);
  EXPECT_NEAR(hips->localEulerAngles().y, 90.0f, 0.01f);
}

// Asks for a look-at in the IK pass of every layer with IK on.
class Looker : public Component {
  GS_COMPONENT(Looker, Component)

 public:
  // The layer is noted before the early return, so the journal also grows while no look-at is
  // asked for. The request is repeated in each pass because it does not carry over to later
  // frames. The component must sit on the same object as the Animator, whose pointer is used
  // unchecked.
  void ikPass(int layer) override {
    layers.push_back(layer);
    if (!looking) return;
    auto* a = gameObject().getComponent<Animator>();
    a->SetLookAtPosition(target);
    a->SetLookAtWeight(1, 0, 1, 0, 0);
  }
  std::vector<int> layers;
  bool looking = true;
  Vec3 target;
};
GS_REGISTER_COMPONENT(Looker)

TEST_F(AnimatorBones, ShouldTurnTheHeadTowardsTheLookAtTargetOnlyWhileAsked) {
  // The three layers differ in their IK flag: the first and third set "ikPass", the second leaves
  // it out. The clip keys only the hips, so any turn of the head or chest comes from the look-at.
  Animator& a = make(R"({"clips": {"still": {"length": 1, "loop": true, "bones": {"Hips": {"rotation": [[0, [0, 0, 0]]]}}}},
    "layers": [{"name": "BaseLayer", "ikPass": true, "states": [{"name": "S", "clip": "still"}]},
               {"name": "Other", "weight": 0, "states": [{"name": "S", "clip": "still"}]},
               {"name": "Third", "ikPass": true, "states": [{"name": "S", "clip": "still"}]}]})");
  Looker& looker = body->addComponent<Looker>();
  Transform* head = a.GetBoneTransform(HumanBodyBones::Head);
  // The target is level with the head and straight along x, so facing it is a pure quarter turn
  // from the rest direction z.
  looker.target = head->position() + Vec3{5, 0, 0};
  frames(1);
  // The exact match holds after one frame only, since later frames append to the same list; it
  // shows one call per IK layer, in layer order.
  EXPECT_EQ(looker.layers, (std::vector<int>{0, 2}));
  Vec3 facing = head->forward();
  EXPECT_NEAR(facing.x, 1.0f, 0.02f) << "the head faces the target to its right";
  EXPECT_NE(findBone("Chest")->localRotation(), Quat()) << "the spine takes a little of the turn";

  looker.looking = false;
  frames(2);
  EXPECT_NEAR(head->forward().z, 1.0f, 1e-3f) << "an unasked look-at lasts one frame only";
  // A w of 1 is the identity rotation: the chest has given back its share of the turn too,
  // although no clip keys it.
  EXPECT_NEAR(findBone("Chest")->localRotation().w, 1.0f, 1e-5f);
}

TEST(AnimatorSceneData, ShouldLoadTheControllerAndBoneMapFromSceneData) {
  World world(ProjectSettings::project());
  // An empty string from the loader means success. The bone map in the data sends Head to "Skull",
  // a child whose name differs from the human bone's, so a lookup by the bone's own name would not
  // find it.
  std::string err = SceneLoader::loadSceneJson(world, Json::parse(R"({"objects": [
      {"id": "z", "name": "Zombie", "components": [{"type": "Animator", "controller": "walker",
        "applyRootMotion": false, "speed": 1.5, "humanBones": {"Head": "Skull"}}],
       "children": [{"id": "skull", "name": "Skull"}]}]})"), "test_scene.json");
  ASSERT_EQ(err, "");
  Animator* a = world.find("Zombie")->getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetLayerIndex("Cinematic"), 2);
  EXPECT_FALSE(a->applyRootMotion);
  EXPECT_FLOAT_EQ(a->speed(), 1.5f);
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), &world.find("Zombie/Skull")->transform());

  // A fresh world keeps the first scene's "Zombie" out of the failing load. The message must lead
  // back to the fault by the file, the field and the controller's name.
  World other(ProjectSettings::project());
  err = SceneLoader::loadSceneJson(other, Json::parse(R"({"objects": [
      {"id": "z", "name": "Zombie", "components": [{"type": "Animator", "controller": "no_such_controller"}]}]})"),
                                   "test_scene.json");
  EXPECT_NE(err.find("test_scene.json"), std::string::npos) << err;
  EXPECT_NE(err.find("controller"), std::string::npos) << err;
  EXPECT_NE(err.find("no animation controller \"no_such_controller\""), std::string::npos) << err;
}

}  // namespace
}  // namespace gs::test
