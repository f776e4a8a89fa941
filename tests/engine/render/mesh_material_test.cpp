// [Render][Mesh][Material] Primitive shapes, composition, content loading,
// and material properties shared or per object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace gs::test {
namespace {

// Every triangle faces away from the mesh's centre for convex shapes.
int inwardTriangles(const Mesh& m) {
  int bad = 0;
  // The test for facing needs a point inside the shape, and for a convex mesh the middle of its
  // bounds serves. With a hollow or bent shape a correct triangle could count as bad.
  Vec3 c = m.bounds().center;
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
    // The winding order a, b, d decides which way this normal points. It is compared with the
    // direction from the centre to the triangle's middle, and a negative dot product means the
    // triangle faces inwards.
    Vec3 n = cross(b - a, d - a);
    // A triangle with no area has no usable normal; the sign of its dot product would be rounding
    // noise.
    if (n.sqrMagnitude() < 1e-12f) continue;  // the poles of a sphere
    if (dot(n, (a + b + d) / 3.0f - c) < 0) ++bad;
  }
  return bad;
}

TEST(Mesh, ShouldBuildClosedOutwardFacingPrimitivesOfTheRightSize) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    // Half the full size on each axis. The capsule's 1.8 is its whole height with the caps, hence
    // 0.9, while its radius of 0.3 is already a half width.
    Vec3 extents;
  } cases[] = {
      {"box", Mesh::box({2, 1, 4}), {1, 0.5f, 2}},
      {"sphere", Mesh::sphere(0.5f, 16), {0.5f, 0.5f, 0.5f}},
      {"capsule", Mesh::capsule(0.3f, 1.8f, 16), {0.3f, 0.9f, 0.3f}},
      {"cylinder", Mesh::cylinder(0.5f, 2, 12), {0.5f, 1, 0.5f}},
      {"ramp", Mesh::ramp({1, 1, 2}), {0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.mesh->bounds().extents.x, c.extents.x, 1e-3f);
    EXPECT_NEAR(c.mesh->bounds().extents.y, c.extents.y, 1e-3f);
    EXPECT_NEAR(c.mesh->bounds().extents.z, c.extents.z, 1e-3f);
    EXPECT_EQ(inwardTriangles(*c.mesh), 0);
    for (const Vertex& v : c.mesh->vertices()) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f);
  }
  EXPECT_EQ(Mesh::box()->triangleCount(), 12u);
  EXPECT_EQ(Mesh::plane({4, 4})->triangleCount(), 2u);
}

TEST(Mesh, ShouldComposePartsWithPlacementTintAndSubmeshes) {
  Json j = Json::parse(R"({"parts": [
      {"shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "color": [1, 0, 0]},
      {"shape": "cylinder", "radius": 0.1, "height": 2, "position": [0, 2, 0], "submesh": 1},
      {"shape": "box", "size": [0.2, 0.2, 0.2], "position": [0, 3, 0], "rotation": [0, 0, 180], "scale": [1, -1, 1]}]})");
  std::string err;
  MeshPtr m = Mesh::fromJson(j, "lamp_post", &err);
  ASSERT_TRUE(m) << err;
  ASSERT_EQ(m->submeshes().size(), 2u);
  // Parts that name no submesh go to submesh 0: two boxes of 12 triangles with three indices each
  // make 72. The cylinder asks for submesh 1 and is not counted here.
  EXPECT_EQ(m->submeshes()[0].indexCount, 72u);  // two boxes
  EXPECT_NEAR(m->bounds().min().y, 0, 1e-4f);
  // The small box is centred at 3 and reaches 0.1 higher. The cylinder, 2 high and centred at 2,
  // ends at 3.
  EXPECT_NEAR(m->bounds().max().y, 3.1f, 1e-4f);
  // The part's colour is stored in its vertices, and the alpha it leaves out becomes 1.
  EXPECT_EQ(m->vertices().front().color, (Color{1, 0, 0, 1}));
  // The mirrored box was turned back outwards.
  Mesh mirrored;
  // A scale with one negative axis reverses the winding of each triangle, so append has to turn
  // them round or the whole box would face inwards.
  mirrored.append(*Mesh::box(), Mat4::trs({}, {}, {1, -1, 1}));
  EXPECT_EQ(inwardTriangles(mirrored), 0);
}

TEST(Mesh, ShouldRejectBrokenDescriptionsWithAReason) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"shape": "torus"})", "unknown shape"},
      {R"({"shape": "box", "size": [1, -1, 1]})", "above 0"},
      {R"({"shape": "sphere", "segments": 1000})", "segments"},
      {R"({"parts": []})", "parts"},
      {R"({"parts": [{"shape": "box", "colour": [1, 0, 0]}]})", "unknown key \"colour\""},
      {R"(42)", "expected a mesh"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a reason left by the case before cannot pass for this one's.
    // The texts are all valid JSON, 42 included, so it is the mesh reader that must refuse them.
    std::string err;
    EXPECT_FALSE(Mesh::fromJson(Json::parse(c.json), "bad", &err));
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << " -> " << err;
  }
  std::string err;
  EXPECT_FALSE(Mesh::find("../etc/passwd", &err));
  EXPECT_FALSE(Mesh::find("no_such_mesh_anywhere", &err));
  EXPECT_NE(err.find("no mesh"), std::string::npos);
}

// The least context a decoder can be given. Nothing resolves, as these descriptions refer to no
// scene objects, and the name is a member because file() returns a reference to it.
struct FileOnly final : LoadContext {
  std::string name = "scenes/Town.json";
  Object* resolve(const std::string&) const override { return nullptr; }
  const std::string& file() const override { return name; }
};

// The same crate described inline in a template placed many times is one
// mesh, so its copies are drawn instanced; another description is its own.
TEST(Mesh, ShouldShareOneMeshAmongIdenticalInlineDescriptions) {
  FileOnly ctx;
  Json crate = Json::parse(R"({"shape": "box", "size": [0.8, 0.8, 0.8]})");
  // Sharing must go by what the description says, so the order in which its keys are written may
  // not matter.
  Json sameKeysOtherOrder = Json::parse(R"({"size": [0.8, 0.8, 0.8], "shape": "box"})");
  Json bigger = Json::parse(R"({"shape": "box", "size": [0.8, 0.9, 0.8]})");
  MeshPtr a, b, c;
  ASSERT_EQ(FieldCodec<MeshPtr>::decode(crate, a, ctx), "");
  ASSERT_EQ(FieldCodec<MeshPtr>::decode(sameKeysOtherOrder, b, ctx), "");
  ASSERT_EQ(FieldCodec<MeshPtr>::decode(bigger, c, ctx), "");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NEAR(c->bounds().extents.y, 0.45f, 1e-5f);
  // Watches the mesh without owning it. Once a and b let go it must be destroyed, so whatever
  // finds the shared mesh may not keep it alive itself.
  std::weak_ptr<Mesh> gone = a;
  a.reset();
  b.reset();
  EXPECT_TRUE(gone.expired()) << "no renderer uses it: it goes";
  MeshPtr again;
  ASSERT_EQ(FieldCodec<MeshPtr>::decode(crate, again, ctx), "");
  EXPECT_NEAR(again->bounds().extents.x, 0.4f, 1e-5f) << "and is made afresh when asked for again";
  MeshPtr broken;
  // A size needs three numbers. Decoding reports a failure through a text that is not empty, and
  // the pointer stays null.
  EXPECT_NE(FieldCodec<MeshPtr>::decode(Json::parse(R"({"shape": "box", "size": [1, 1]})"), broken, ctx), "");
  EXPECT_EQ(broken, nullptr);
}

TEST(Material, ShouldReadDefaultsAndKeepNamedProperties) {
  Material m;
  EXPECT_EQ(m.color(), Color::white());
  // Properties that were never set still answer, each with its own default: black for emission, 1
  // for the bump scale, null for a texture.
  EXPECT_EQ(m.getColor("_EmissionColor"), Color::black());
  EXPECT_FLOAT_EQ(m.getFloat("_BumpScale"), 1.0f);
  EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
  EXPECT_FALSE(m.transparent());
  m.setFloat("_InnerColorPower", 0.25f);
  m.setColor("_Color", {0.5f, 0.1f, 0.1f, 1});
  // The texture must be found for this test to run, since its name is read through the returned
  // pointer just below.
  m.setTexture("_BumpMap", Texture::find("blood_normal"));
  EXPECT_FLOAT_EQ(m.getFloat("_InnerColorPower"), 0.25f);
  EXPECT_EQ(m.getTexture("_BumpMap")->name(), "blood_normal");
  EXPECT_TRUE(m.hasProperty("_BumpMap"));
  // A property read as the wrong kind falls back to the default.
  EXPECT_EQ(m.getColor("_InnerColorPower"), Color::white());
}

TEST(Material, ShouldShareByDefaultAndCopyOnFirstOwnUse) {
  World world;
  auto shared = std::make_shared<Material>(Shader::standard(), "zombie_skin");
  SceneObject& a = world.create("A");
  SceneObject& b = world.create("B");
  auto& ra = a.addComponent<MeshRenderer>();
  auto& rb = b.addComponent<MeshRenderer>();
  ra.setSharedMaterial(shared);
  rb.setSharedMaterial(shared);
  // Changed through the shared pointer after both renderers took it, so B sees green without being
  // told.
  shared->setColor({0, 1, 0, 1});
  EXPECT_EQ(rb.sharedMaterial()->color(), (Color{0, 1, 0, 1}));
  // The first call to material() gives A its own copy, while sharedMaterial() only returns what
  // the renderer holds. Calling material() just to read would therefore also end the sharing.
  ra.material().setColor({1, 0, 0, 1});  // A's own copy from now on
  EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(ra.material().color(), (Color{1, 0, 0, 1}));
  // From here sharedMaterial() on A returns the copy, which has an id of its own.
  EXPECT_NE(ra.sharedMaterial()->id(), shared->id());
  EXPECT_EQ(&ra.material(), ra.sharedMaterial().get());  // copied once only
}

TEST(Material, ShouldLoadFromJsonAndNameWhatIsWrong) {
  std::string err;
  auto m = Material::fromJson(Json::parse(R"({"shader": "Glow", "_Color": "#ff8000", "_InnerColorPower": 0.5,
                                               "_MainTex": "noise", "_MainTex_ST": [2, 2, 0, 0]})"), "mine", &err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->shader()->kind(), ShaderKind::Glow);
  // Green is the hex pair 80, which is 128 of 255, about 0.502.
  EXPECT_NEAR(m->color().g, 128.0f / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(m->getVector("_MainTex_ST").x, 2);
  EXPECT_TRUE(m->mainTexture());
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"shader": "Toon"})", "no shader \"Toon\""},
      {R"({"Color": [1, 1, 1]})", "start with '_'"},
      {R"({"_MainTex": "missing_texture_zz"})", "no texture"},
      {R"({"_Color": true})", "expected a number, a colour or a texture"},
  };
  for (const Case& c : cases) {
    // The cases share one string, so each failure has to write its own reason; the one before
    // would not contain the text expected here.
    EXPECT_FALSE(Material::fromJson(Json::parse(c.json), "bad", &err));
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << " -> " << err;
  }
}

}  // namespace
}  // namespace gs::test
