// [Render][Skin] The smooth body built over a skeleton: its weights, its
// fit to the bones, its looks, and the skinning matrices that make it follow
// posed bones (worked through on the CPU here, as the vertex program does).
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/render/body_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace gs::test {
namespace {

int boneIndex(const SkeletonSpec& s, const std::string& name) {
  for (std::size_t i = 0; i < s.bones.size(); ++i)
    if (s.bones[i].name == name) return static_cast<int>(i);
  return -1;
}

// Where the skinning matrices put a rest-pose vertex.
Vec3 skinned(const std::vector<SkinRows>& palette, const BoneWeights& w, Vec3 p) {
  Vec3 out;
  for (int k = 0; k < kBonesPerVertex; ++k) {
    const SkinRows& r = palette[w.bones[k]];
    Vec3 q{r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3], r[4] * p.x + r[5] * p.y + r[6] * p.z + r[7],
           r[8] * p.x + r[9] * p.y + r[10] * p.z + r[11]};
    out = out + q * w.weights[k];
  }
  return out;
}

TEST(SkinnedBody, ShouldWeighEveryVertexToBonesOfTheSkeletonSummingToOne) {
  SkeletonSpec spec = SkeletonSpec::mannequin();
  BodyMesh body = buildBodyMesh(spec, BodyLook::fromSeed(5));
  ASSERT_TRUE(body.mesh);
  ASSERT_EQ(body.mesh->boneWeights().size(), body.mesh->vertices().size());
  ASSERT_EQ(body.restPose.size(), spec.bones.size());
  for (const BoneWeights& w : body.mesh->boneWeights()) {
    float sum = 0;
    for (int k = 0; k < kBonesPerVertex; ++k) {
      ASSERT_LT(w.bones[k], spec.bones.size());
      ASSERT_GE(w.weights[k], 0.0f);
      sum += w.weights[k];
    }
    ASSERT_NEAR(sum, 1.0f, 1e-5f);
  }
}

// Each part hangs on its own bone: the vertices a bone moves most lie
// around that bone, within the reach of its limb.
TEST(SkinnedBody, ShouldPutEachBonesVerticesAroundThatBone) {
  SkeletonSpec spec = SkeletonSpec::mannequin();
  BodyMesh body = buildBodyMesh(spec, BodyLook::fromSeed(9));
  const auto& v = body.mesh->vertices();
  const auto& w = body.mesh->boneWeights();
  struct Case {
    const char* bone;
    const char* next;  // the bone at the far end of its limb ("" for an end piece)
    float reach;       // metres from the segment between them
  } cases[] = {
      {"Head", "", 0.25f},          {"LeftUpperArm", "LeftLowerArm", 0.09f}, {"RightLowerArm", "RightHand", 0.09f},
      {"LeftHand", "", 0.15f},      {"RightUpperLeg", "RightLowerLeg", 0.12f}, {"LeftLowerLeg", "LeftFoot", 0.1f},
      {"RightFoot", "", 0.22f},     {"Hips", "", 0.25f},
  };
  for (const Case& c : cases) {
    int b = boneIndex(spec, c.bone);
    ASSERT_GE(b, 0) << c.bone;
    Vec3 a = body.restPose[static_cast<std::size_t>(b)].transformPoint({});
    Vec3 e = c.next[0] ? body.restPose[static_cast<std::size_t>(boneIndex(spec, c.next))].transformPoint({}) : a;
    int owned = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (w[i].bones[0] != b || w[i].weights[0] < 0.99f) continue;
      ++owned;
      Vec3 ab = e - a;
      float t = ab.sqrMagnitude() > 0 ? clamp01(dot(v[i].position - a, ab) / ab.sqrMagnitude()) : 0;
      EXPECT_LT(distance(v[i].position, a + ab * t), c.reach) << c.bone << " vertex " << i;
    }
    EXPECT_GT(owned, 8) << c.bone << " moves its own part of the body";
  }
}

TEST(SkinnedBody, ShouldLookTheSameForASeedAndDifferAcrossACrowd) {
  SkeletonSpec spec = SkeletonSpec::mannequin();
  auto colours = [&](std::uint32_t seed) {
    std::vector<float> c;
    MeshPtr mesh = buildBodyMesh(spec, BodyLook::fromSeed(seed)).mesh;
    for (const Vertex& v : mesh->vertices())
      c.insert(c.end(), {v.color.r, v.color.g, v.color.b});
    return c;
  };
  EXPECT_EQ(colours(4), colours(4));
  // Twelve members of a crowd: shirts, trousers and skins come in more than
  // one or two kinds.
  std::set<std::tuple<float, float, float>> shirts, trousers, skins;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    BodyLook l = BodyLook::fromSeed(seed);
    shirts.insert({l.shirt.r, l.shirt.g, l.shirt.b});
    trousers.insert({l.trousers.r, l.trousers.g, l.trousers.b});
    skins.insert({l.skin.r, l.skin.g, l.skin.b});
    EXPECT_NE(colours(seed), colours(seed + 100)) << "seed " << seed;
  }
  EXPECT_GE(shirts.size(), 4u);
  EXPECT_GE(trousers.size(), 3u);
  EXPECT_GE(skins.size(), 3u);
}

// A rig without arms or a head still gets a body, and nothing weighs on
// bones it does not have.
TEST(SkinnedBody, ShouldLeaveOutPartsWhoseBonesTheSkeletonLacks) {
  SkeletonSpec full = SkeletonSpec::mannequin();
  SkeletonSpec legs;
  for (const BoneSpec& b : full.bones)
    if (b.name == "Hips" || b.name.find("Leg") != std::string::npos || b.name.find("Foot") != std::string::npos)
      legs.bones.push_back(b);
  BodyMesh body = buildBodyMesh(legs, BodyLook{});
  ASSERT_TRUE(body.mesh);
  EXPECT_LT(body.mesh->vertices().size(), buildBodyMesh(full, BodyLook{}).mesh->vertices().size() / 2);
  for (const BoneWeights& w : body.mesh->boneWeights())
    for (int k = 0; k < kBonesPerVertex; ++k) {
      if (w.weights[k] > 0) {
        EXPECT_LT(w.bones[k], legs.bones.size());
      }
    }
  EXPECT_FALSE(buildBodyMesh(SkeletonSpec{}, BodyLook{}).mesh);
}

// The renderer's matrices carry the rest pose onto the posed bones: the
// body stands where the figure stands, and a bent elbow takes the hand's
// vertices with it while the feet stay put.
// Read from the bones' transforms, or from the skeleton's one array of
// poses (an animated skeleton keeps one), the body follows them alike.
TEST(SkinnedBody, ShouldCarryTheBodyOntoThePosedBones) {
  for (bool poseArray : {false, true}) {
    SCOPED_TRACE(poseArray ? "the skeleton's pose array" : "the bones' transforms");
    World world;
    SceneObject& figure = world.create("Figure");
    figure.transform().setPosition({3, 0, -2});
    figure.transform().setEulerAngles({0, 90, 0});
    SkeletonSpec spec = SkeletonSpec::mannequin();
    Transform* hips = buildSkeleton(world, figure.transform(), spec);
    std::shared_ptr<BonePoses> poses = poseArray ? std::make_shared<BonePoses>(*hips) : nullptr;
    if (poses) poses->refresh();
    auto& body = figure.addComponent<SkinnedMeshRenderer>();
    body.rootBone.reset(hips);
    body.seed = 2;
    ASSERT_TRUE(body.prepare());
    const Mesh& mesh = *body.mesh();
    const auto& vertices = mesh.vertices();
    const auto& weights = mesh.boneWeights();

    // At rest every vertex is where the figure puts it.
    const auto& rest = body.palette(1);
    for (std::size_t i = 0; i < vertices.size(); ++i)
      ASSERT_LT(distance(skinned(rest, weights[i], vertices[i].position),
                         figure.transform().transformPoint(vertices[i].position)),
                1e-4f)
          << "vertex " << i;

    Transform* elbow = hips->find("Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm");
    ASSERT_NE(elbow, nullptr);
    Transform* hand = elbow->find("RightHand");
    ASSERT_NE(hand, nullptr);
    // The hand's place in the figure at rest, read from the bones themselves.
    Mat4 handAtRest = figure.transform().worldToLocal() * hand->localToWorld();
    elbow->setLocalRotation(Quat::euler({-100, 0, 0}));
    Mat4 handNow = hand->localToWorld() * handAtRest.inverse();

    const auto& posed = body.palette(2);
    int handBone = boneIndex(spec, "RightHand"), footBone = boneIndex(spec, "LeftFoot");
    int handVertices = 0, footVertices = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const BoneWeights& w = weights[i];
      if (w.weights[0] < 0.999f) continue;
      Vec3 p = vertices[i].position, got = skinned(posed, w, p);
      if (w.bones[0] == handBone) {
        ++handVertices;
        EXPECT_LT(distance(got, handNow.transformPoint(p)), 1e-4f) << "hand vertex " << i;
        EXPECT_GT(distance(got, figure.transform().transformPoint(p)), 0.15f) << "the hand moved with the forearm";
      } else if (w.bones[0] == footBone) {
        ++footVertices;
        EXPECT_LT(distance(got, figure.transform().transformPoint(p)), 1e-4f) << "foot vertex " << i;
      }
    }
    EXPECT_GT(handVertices, 8);
    EXPECT_GT(footVertices, 8);
    if (poses) {
      EXPECT_EQ(hand->bonePoses(), poses.get()) << "the hand was read from the array";
    }
  }
}

// A body without its root bone, or of a rig there is no file for, is not
// built (and so not drawn) rather than drawn wrong.
TEST(SkinnedBody, ShouldNotBuildWithoutARootBoneOrAKnownSkeleton) {
  struct Case {
    bool root;
    const char* skeleton;
  } cases[] = {{false, "mannequin"}, {true, "no_such_rig"}};
  for (const Case& c : cases) {
    World world;
    SceneObject& figure = world.create("Figure");
    Transform* hips = buildSkeleton(world, figure.transform(), SkeletonSpec::mannequin());
    auto& body = figure.addComponent<SkinnedMeshRenderer>();
    if (c.root) body.rootBone.reset(hips);
    body.skeleton = c.skeleton;
    EXPECT_FALSE(body.prepare()) << c.skeleton;
    EXPECT_FALSE(body.mesh()) << c.skeleton;
  }
}

// In the draw lists a body is one skinned item, bent by all its bones, with
// a soft shadow on the ground under its hips; a body out of view is neither
// drawn nor built.
TEST(SkinnedBody, ShouldDrawAsOneSkinnedItemWithAContactShadowWhenSeen) {
  Screen::setSize(1280, 720);
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  World world;
  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>().farClipPlane = 60;
  cam.transform().setPosition({0, 1.7f, -5});
  SkeletonSpec spec = SkeletonSpec::mannequin();
  auto figure = [&](Vec3 at) -> SkinnedMeshRenderer& {
    SceneObject& o = world.create("Zombie");
    o.transform().setPosition(at);
    Transform* hips = buildSkeleton(world, o.transform(), spec);
    auto& body = o.addComponent<SkinnedMeshRenderer>();
    body.rootBone.reset(hips);
    return body;
  };
  SkinnedMeshRenderer& seen = figure({1, 0.2f, 4});
  SkinnedMeshRenderer& behind = figure({0, 0, -20});
  FrameDrawList frame;
  world.system<RenderSystem>().buildFrame(frame);
  ASSERT_EQ(frame.views.size(), 1u);
  const CameraView& v = frame.views[0];
  ASSERT_EQ(v.opaque.size(), 1u);
  EXPECT_EQ(v.opaque[0].mesh, seen.mesh().get());
  EXPECT_NE(v.opaque[0].skin, nullptr);
  EXPECT_EQ(v.opaque[0].boneCount, static_cast<int>(spec.bones.size()));
  EXPECT_TRUE(seen.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(behind.mesh()) << "never seen, never built";
  ASSERT_EQ(v.transparent.size(), 1u);
  Vec3 shadow = v.transparent[0].model.transformPoint({});
  EXPECT_NEAR(shadow.x, 1, 1e-4f);
  EXPECT_NEAR(shadow.z, 4, 1e-4f);
  EXPECT_NEAR(shadow.y, 0.2f, 0.05f) << "on the ground the figure stands on";
  EXPECT_TRUE(v.transparent[0].material->transparent());
}

}  // namespace
}  // namespace gs::test
