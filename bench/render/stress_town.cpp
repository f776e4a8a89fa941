// The generated town: streets, buildings, lamps and props from shared
// meshes and materials.
#include "stress_town.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace gs::bench {

namespace {

// Builds a night-time benchmark town in a World and supplies the route walked through it.
// buildStressTown makes one Kit of meshes and materials, then hands it to place and streetLamp,
// which turn its entries into scene objects. A single seeded random source feeds the block loops,
// so adding, removing or reordering a draw changes everything generated after it. The constants
// below set the object counts: 10 by 10 blocks give 400 buildings and 1600 props, and the lamp
// loops add 330 lamps of three objects each.
constexpr float kHalfSize = 150;      // metres from the centre to the edge
constexpr float kBlock = 30;          // street spacing
constexpr float kStreetWidth = 10;
constexpr float kLampSpacing = 20;
constexpr int kPropsPerBlock = 16;

// An emission colour that sums to zero, such as the default black, leaves "_EmissionColor" unset,
// so only the lamp glass here gets one.
MaterialPtr material(const char* name, Color c, Color emission = Color::black()) {
  auto m = std::make_shared<Material>(Shader::standard(), name);
  m->setColor(c);
  if (emission.r + emission.g + emission.b > 0) m->setColor("_EmissionColor", emission);
  return m;
}

// Each mesh and material is created once per town and then shared by the objects placed from it.
// Creating them inside the loops instead would multiply the distinct meshes and materials and
// change what the benchmark measures.
struct Kit {
  MeshPtr box = Mesh::box();
  MeshPtr post = Mesh::cylinder(0.08f, 4.5f, 8);
  MeshPtr lampHead = Mesh::sphere(0.25f, 10);
  MeshPtr barrel = Mesh::cylinder(0.3f, 0.9f, 12);
  // The car is modelled with its origin on the ground: the wheels have radius 0.32 and centres at
  // height 0.32, so they touch y = 0. It can therefore be placed without the height offset that
  // the box and barrel need.
  MeshPtr car = [] {
    auto m = std::make_shared<Mesh>("stress_car");
    m->append(*Mesh::box({1.8f, 0.7f, 4.2f}), Mat4::trs({0, 0.55f, 0}, Quat{}, Vec3::one()));
    m->append(*Mesh::box({1.6f, 0.6f, 2.2f}), Mat4::trs({0, 1.2f, -0.2f}, Quat{}, Vec3::one()), {0.6f, 0.65f, 0.7f, 1});
    // The 90 degree turn about z lays each upright cylinder on its side, so that its axis runs
    // across the car.
    for (float x : {-0.85f, 0.85f})
      for (float z : {-1.3f, 1.3f})
        m->append(*Mesh::cylinder(0.32f, 0.25f, 10), Mat4::trs({x, 0.32f, z}, Quat::euler({0, 0, 90}), Vec3::one()),
                  {0.1f, 0.1f, 0.1f, 1});
    return m;
  }();
  MeshPtr bench = [] {
    auto m = std::make_shared<Mesh>("stress_bench");
    m->append(*Mesh::box({1.8f, 0.08f, 0.5f}), Mat4::trs({0, 0.45f, 0}, Quat{}, Vec3::one()));
    m->append(*Mesh::box({1.8f, 0.5f, 0.08f}), Mat4::trs({0, 0.75f, -0.22f}, Quat{}, Vec3::one()));
    for (float x : {-0.8f, 0.8f})
      m->append(*Mesh::box({0.08f, 0.45f, 0.45f}), Mat4::trs({x, 0.22f, 0}, Quat{}, Vec3::one()), {0.3f, 0.3f, 0.3f, 1});
    return m;
  }();
  MaterialPtr asphalt = material("stress_asphalt", {0.18f, 0.18f, 0.2f, 1});
  MaterialPtr pavement = material("stress_pavement", {0.32f, 0.31f, 0.3f, 1});
  std::vector<MaterialPtr> facades = {material("stress_brick", {0.45f, 0.28f, 0.22f, 1}),
                                      material("stress_plaster", {0.55f, 0.52f, 0.46f, 1}),
                                      material("stress_concrete", {0.4f, 0.41f, 0.42f, 1})};
  MaterialPtr metal = material("stress_metal", {0.25f, 0.26f, 0.28f, 1});
  MaterialPtr lampGlass = material("stress_lamp_glass", {1, 0.9f, 0.7f, 1}, {1, 0.8f, 0.5f, 1});
  MaterialPtr wood = material("stress_wood", {0.5f, 0.36f, 0.22f, 1});
  MaterialPtr rust = material("stress_rust", {0.45f, 0.25f, 0.15f, 1});
  std::vector<MaterialPtr> paints = {material("stress_paint_red", {0.5f, 0.1f, 0.08f, 1}),
                                     material("stress_paint_blue", {0.12f, 0.2f, 0.45f, 1}),
                                     material("stress_paint_grey", {0.5f, 0.5f, 0.5f, 1})};
};

// Creates one object that draws a kit mesh with a kit material. Position is that of the mesh's own
// origin, so callers lift centred meshes by half their height.
MeshRenderer& place(World& world, const char* name, const MeshPtr& mesh, const MaterialPtr& m, Vec3 at,
                    float yaw = 0, Vec3 scale = Vec3::one()) {
  SceneObject& o = world.create(name);
  o.transform().setPosition(at);
  o.transform().setEulerAngles({0, yaw, 0});
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = mesh;
  r.setSharedMaterial(m);
  return r;
}

void streetLamp(World& world, const Kit& kit, Vec3 foot) {
  // The post is 4.5 m long and centred on its origin, so lifting it by 2.25 m puts its foot at the
  // given point.
  place(world, "Lamp Post", kit.post, kit.metal, foot + Vec3{0, 2.25f, 0});
  place(world, "Lamp Head", kit.lampHead, kit.lampGlass, foot + Vec3{0, 4.6f, 0});
  SceneObject& light = world.create("Lamp Light");
  // The light sits inside the head, whose 0.25 m sphere spans heights 4.35 to 4.85. Its 14 m range
  // is more than half the 20 m spacing, so neighbouring lamps in a row overlap.
  light.transform().setPosition(foot + Vec3{0, 4.4f, 0});
  Light& l = light.addComponent<Light>();
  l.color = {1, 0.75f, 0.45f, 1};
  l.intensity = 2.2f;
  l.range = 14;
}

}  // namespace

void buildStressTown(World& world) {
  Kit kit;
  RandomSource rng(20261226);

  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  Camera& c = cam.addComponent<Camera>();
  c.fieldOfView = 60;
  c.nearClipPlane = 0.05f;
  c.farClipPlane = 300;

  SceneObject& moon = world.create("Moon");
  Light& m = moon.addComponent<Light>();
  m.lightType = LightType::Directional;
  m.color = {0.55f, 0.62f, 0.85f, 1};
  m.intensity = 0.45f;
  moon.transform().setEulerAngles({48, -35, 0});

  // These values go into the current render settings rather than into the world passed in, so they
  // stay in force after this function returns.
  RenderSettings& s = RenderSettings::current();
  s.ambientSkyColor = {0.1f, 0.12f, 0.22f, 1};
  s.ambientGroundColor = {0.03f, 0.03f, 0.04f, 1};
  s.fog = true;
  s.fogMode = FogMode::Exponential;
  s.fogColor = {0.035f, 0.045f, 0.07f, 1};
  s.fogDensity = 0.03f;

  // A slab 0.2 m thick centred at -0.1 has its top at y = 0, the level from which the other
  // heights are measured.
  place(world, "Ground", kit.box, kit.asphalt, {0, -0.1f, 0}, 0, {2 * kHalfSize, 0.2f, 2 * kHalfSize});

  // The cast drops a partial block: 300 / 30 gives 10, while a half size of 160 would also give 10
  // and leave a strip unbuilt.
  int blocks = static_cast<int>(2 * kHalfSize / kBlock);
  float inner = kBlock - kStreetWidth;  // the built part of a block
  for (int bx = 0; bx < blocks; ++bx)
    for (int bz = 0; bz < blocks; ++bz) {
      // Block centres fall midway between street lines: bx = 0 gives x = -150 + 15 = -135, between
      // the streets at -150 and -120.
      Vec3 centre{-kHalfSize + (bx + 0.5f) * kBlock, 0, -kHalfSize + (bz + 0.5f) * kBlock};
      place(world, "Pavement", kit.box, kit.pavement, centre + Vec3{0, 0.08f, 0}, 0, {inner + 2, 0.16f, inner + 2});
      // Four buildings to a block, each its own height.
      for (int q = 0; q < 4; ++q) {
        // With inner = 20 each building is 9 m wide and centred 5 m from the block's centre, which
        // leaves a 1 m gap between neighbours.
        float w = inner * 0.5f - 1.0f, h = rng.range(5.0f, 18.0f);
        Vec3 at = centre + Vec3{(q % 2 ? 0.25f : -0.25f) * inner, h * 0.5f, (q / 2 ? 0.25f : -0.25f) * inner};
        // The facade list has three entries, so this relies on the integer range excluding its
        // upper bound.
        place(world, "Building", kit.box, kit.facades[static_cast<std::size_t>(rng.range(0, 3))], at, 0, {w, h, w});
      }
      // Props along the block's edge, on the pavement and in the gutter.
      for (int p = 0; p < kPropsPerBlock; ++p) {
        // Props line up 11.5 m from the centre, half a metre beyond the pavement's edge at 11 m.
        float side = inner * 0.5f + 1.5f;
        float along = rng.range(-side, side);
        int edge = rng.range(0, 4);
        Vec3 at = centre + (edge == 0 ? Vec3{along, 0, -side} : edge == 1 ? Vec3{along, 0, side}
                            : edge == 2 ? Vec3{-side, 0, along} : Vec3{side, 0, along});
        float yaw = rng.range(0.0f, 360.0f);
        switch (rng.range(0, 5)) {
          case 0: place(world, "Crate", kit.box, kit.wood, at + Vec3{0, 0.4f, 0}, yaw, {0.8f, 0.8f, 0.8f}); break;
          case 1: place(world, "Barrel", kit.barrel, kit.rust, at + Vec3{0, 0.45f, 0}, yaw); break;
          case 2: place(world, "Car", kit.car, kit.paints[static_cast<std::size_t>(rng.range(0, 3))], at, yaw); break;
          case 3: place(world, "Bench", kit.bench, kit.wood, at, yaw); break;
          // Takes the remaining draw, 4, and reuses the barrel mesh with another scale and
          // material instead of adding a mesh.
          default: place(world, "Bin", kit.barrel, kit.metal, at + Vec3{0, 0.45f, 0}, yaw, {0.8f, 1.1f, 0.8f}); break;
        }
      }
    }

  // A lamp every 20 m along one side of every street, both directions.
  for (int line = 0; line <= blocks; ++line) {
    float street = -kHalfSize + line * kBlock;
    // t runs from -145 to 135, which makes 15 lamps per row. The lamps stand 4.5 m from the
    // street's centre line, just inside the pavement that begins at 4 m.
    for (float t = -kHalfSize + 5; t < kHalfSize; t += kLampSpacing) {
      streetLamp(world, kit, {street + kStreetWidth * 0.5f - 0.5f, 0, t});
      streetLamp(world, kit, {t + 10, 0, street - kStreetWidth * 0.5f + 0.5f});
    }
  }
}

std::vector<Vec3> stressTownRoute() {
  // Down three streets and across between them, at eye height.
  const float eye = 1.7f;
  return {{-120, eye, -140}, {-120, eye, 120}, {0, eye, 120}, {0, eye, -120},
          {120, eye, -120},  {120, eye, 120},  {60, eye, 60}};
}

}  // namespace gs::bench
