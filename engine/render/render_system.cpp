// Building the frame's draw lists: cameras, lights, culling, sorting,
// particle and text quads.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/draw_batching.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/view_culling.h"

namespace gs {

namespace {

// Turns the registered cameras, lights, renderers, particle systems and texts into one
// FrameDrawList, which draw() hands to the current device. buildFrame() gathers the lights first,
// then has buildView() cull and sort for each camera, and last measures the shadow casters. Light
// indices in draw items refer to the list shared by the whole frame, and local lights join that
// list when an object first chooses them. The frame stamp must advance before the views are built,
// because it tells whether a renderer's light list belongs to this frame. Draw items hold raw
// pointers to meshes, materials and bone palettes, which must stay alive until the device has
// drawn them.
RenderDevice* g_device = nullptr;
constexpr int kMaxDirectional = 2;  // the moon, and a day sun or a flash
constexpr float kShadowReach = 45.0f;       // metres around the camera that cast moon shadows

template <class T>
void eraseOne(std::vector<T*>& v, T* item) {
  // The last pointer fills the gap, so nothing is shifted but the list's order changes. An item
  // that is not in the list is ignored.
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

// One shared material, built on first use, so submeshes without their own have the same pointer
// and can fall into the same groups when sorted.
Material* defaultMaterial() {
  static MaterialPtr m = std::make_shared<Material>(Shader::standard(), "Default-Material");
  return m.get();
}

// The soft dark patch on the ground under a character: without shadow
// maps, it sets the feet on the street instead of floating over it.
constexpr float kContactShadowSize = 1.0f;   // metres across
constexpr float kContactShadowLift = 0.02f;  // metres over the ground, above stains
Material* contactShadowMaterial() {
  static MaterialPtr m = [] {
    auto mat = std::make_shared<Material>(Shader::standard(), "Contact Shadow");
    mat->setColor({0, 0, 0, 0.6f});
    mat->setTexture("_MainTex", Texture::find("soft_dot"));
    mat->setFloat("_Glossiness", 0);
    mat->setFloat("_RenderQueue", 2900);
    return mat;
  }();
  return m.get();
}
const Mesh* contactShadowMesh() {
  static MeshPtr m = Mesh::plane({1, 1});
  return m.get();
}

Material* defaultParticleMaterial() {
  static MaterialPtr m = [] {
    auto mat = std::make_shared<Material>(Shader::find("Particles/Additive"), "Default-Particle");
    mat->setTexture("_MainTex", Texture::find("soft_dot"));
    return mat;
  }();
  return m.get();
}

Material* textMaterial() {
  static MaterialPtr m = std::make_shared<Material>(Shader::find("Particles/Alpha"), "Text-3D");
  return m.get();
}

// Keys sit at equal steps of age. With three keys and 75% of life gone, t is 1.5, so keys 1 and 2
// are mixed half and half. At the end of life i is the last key, which has no successor and is
// used as it is; a single key tints the whole life.
Color lifetimeColor(const ParticleSystem& ps, const Particle& p) {
  Color c = p.color;
  const auto& keys = ps.colorOverLifetime;
  if (keys.empty()) return c;
  float t = clamp01(p.age / p.lifetime) * static_cast<float>(keys.size() - 1);
  std::size_t i = std::min(static_cast<std::size_t>(t), keys.size() - 1);
  Color k = i + 1 < keys.size() ? lerp(keys[i], keys[i + 1], t - static_cast<float>(i)) : keys[i];
  return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

// Writes two triangles, a-b-c and a-c-d, that share the diagonal. Each quad is exactly six
// vertices, which buildView() relies on when it turns a vertex count back into a number of quads.
void pushQuad(std::vector<QuadVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uv0, Vec2 uv1, Color col) {
  // a lower left, b lower right, c upper right, d upper left
  out.push_back({a, {uv0.x, uv0.y}, col});
  out.push_back({b, {uv1.x, uv0.y}, col});
  out.push_back({c, {uv1.x, uv1.y}, col});
  out.push_back({a, {uv0.x, uv0.y}, col});
  out.push_back({c, {uv1.x, uv1.y}, col});
  out.push_back({d, {uv0.x, uv1.y}, col});
}

// Instanced groups of one material, mesh and submesh, nearest first: the
// items of a group nearest first, the groups of a material by their nearest
// item, and the materials by theirs (so each material's uniforms are set
// once). Near things drawn first hide what is behind them before it is
// shaded.
void sortNearestGroupsFirst(std::vector<DrawItem>& items) {
  if (items.empty()) return;
  // The first sort only brings equal material, mesh and submesh together. Pointer order says
  // nothing about depth, so the groups still have to be ordered afterwards.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.viewDepth < b.viewDepth;
  });
  // Each group's nearest depth, and its material's.
  struct Group {
    std::size_t first, end;
    float materialDepth;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i + 1;
    while (j < items.size() && items[j].material == items[i].material && items[j].mesh == items[i].mesh &&
           items[j].submesh == items[i].submesh)
      ++j;
    groups.push_back({i, j, 0});
    i = j;
  }
  // Groups of one material are neighbours here, so one pass finds its nearest depth and gives it
  // to all of them. Material A with groups at 9 and 2 m gets 2, B with one at 5 m gets 5, and the
  // final order is A at 2, A at 9, B at 5.
  for (std::size_t g = 0; g < groups.size();) {
    std::size_t h = g;
    float nearest = items[groups[g].first].viewDepth;
    while (h < groups.size() && items[groups[h].first].material == items[groups[g].first].material)
      nearest = std::min(nearest, items[groups[h++].first].viewDepth);
    for (std::size_t k = g; k < h; ++k) groups[k].materialDepth = nearest;
    g = h;
  }
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
    if (a.materialDepth != b.materialDepth) return a.materialDepth < b.materialDepth;
    // Two materials can have the same nearest depth; comparing the pointers then keeps the groups
    // of each together instead of interleaving them.
    if (items[a.first].material != items[b.first].material) return items[a.first].material < items[b.first].material;
    return items[a.first].viewDepth < items[b.first].viewDepth;
  });
  std::vector<DrawItem> ordered;
  ordered.reserve(items.size());
  for (const Group& g : groups)
    ordered.insert(ordered.end(), items.begin() + static_cast<std::ptrdiff_t>(g.first),
                   items.begin() + static_cast<std::ptrdiff_t>(g.end));
  items.swap(ordered);
}

}  // namespace

RenderDevice* RenderDevice::current() { return g_device; }
// The pointer is stored without taking ownership. Passing null makes draw() do nothing.
void RenderDevice::setCurrent(RenderDevice* device) { g_device = device; }

RenderSystem::RenderSystem(World& world) : world_(world) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::remove(Camera& c) { eraseOne(cameras_, &c); }
void RenderSystem::remove(Light& l) { eraseOne(lights_, &l); }
void RenderSystem::remove(Renderer& r) { eraseOne(renderers_, &r); }
void RenderSystem::remove(ParticleSystem& p) { eraseOne(particles_, &p); }
void RenderSystem::remove(TextMesh& t) { eraseOne(texts_, &t); }

void RenderSystem::draw() {
  RenderDevice* device = RenderDevice::current();
  if (!device) return;
  // The frame is a member that is refilled, so its vectors can keep their memory from one frame to
  // the next.
  buildFrame(frame_);
  device->renderViews(frame_);
}

void RenderSystem::buildFrame(FrameDrawList& out) {
  const QualityLevel& quality = QualitySettings::current();
  out.settings = settings_;
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();
  out.resolutionScale = quality.resolutionScale;
  out.shadows = quality.shadows;
  out.perPixelFog = quality.perPixelFog;

  // 1. Cameras in depth order (ties keep their registration order).
  std::vector<Camera*> cams = cameras_;
  // Sorts a copy, so the registered list keeps its own order.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The eye steers the choice of lights and the reach of shadows for the whole frame. It is the
  // last camera in depth order tagged MainCamera, else the first camera, else the origin.
  Vec3 eye = cams.empty() ? Vec3{} : cams.front()->transform().position();
  for (Camera* c : cams)
    if (c->gameObject().compareTag("MainCamera")) eye = c->transform().position();

  // 2. Lights (and the stains' age, for their fading).
  decals_.update(static_cast<float>(world_.time().time));
  eye_ = eye;
  gatherLights(out, std::max(quality.pixelLights, 0));

  // 3 and 4, per camera.
  for (Renderer* r : renderers_) r->setVisibleForFrame(false);
  out.views.resize(cams.size());
  // A new stamp makes every light list of the previous frame stale at once. This also covers
  // renderers whose index moved because another was removed.
  ++frameStamp_;
  lightsStamp_.resize(renderers_.size(), 0);
  // Sized before any view is built, because lightsOf() hands out references into this vector and
  // growing it later would leave them dangling.
  rendererLights_.resize(renderers_.size());
  for (std::size_t i = 0; i < cams.size(); ++i) buildView(*cams[i], out.views[i], out);

  // What casts the moon's shadow: renderers near the eye.
  bool first = true;
  out.shadowCasterBounds = {eye, {}};
  // Visibility to a camera plays no part here, since something behind the viewer can still throw a
  // shadow into the picture.
  for (Renderer* r : renderers_) {
    if (!r->castShadows) continue;
    Bounds b = r->worldBounds();
    // The length of the extents is the radius of a sphere around the box. A centre 50 m away with
    // a radius of 6 m counts as 44 m and is kept.
    if (distance(b.center, eye) - b.extents.magnitude() > kShadowReach) continue;
    // The first caster replaces the starting box, so the eye itself does not stretch the bounds.
    // With no caster, the empty box at the eye remains.
    if (first) out.shadowCasterBounds = b;
    else {
      out.shadowCasterBounds.encapsulate(b.min());
      out.shadowCasterBounds.encapsulate(b.max());
    }
    first = false;
  }
}

void RenderSystem::gatherLights(FrameDrawList& out, int localBudget) {
  out.lights.clear();
  local_.clear();
  localSource_.clear();
  for (Light* l : lights_) {
    if (l->intensity <= 0) continue;
    if (l->lightType == LightType::Directional) {
      // Skips only further directional lights; local lights later in the list are still gathered.
      if (static_cast<int>(out.lights.size()) >= kMaxDirectional) continue;
      LightData d;
      d.type = LightType::Directional;
      d.direction = l->transform().forward().normalized();
      d.color = l->color;
      d.intensity = l->intensity;
      d.shadows = l->shadows;
      out.lights.push_back(d);
    } else if (l->range > 0) {
      LocalLight ll;
      ll.position = l->transform().position();
      ll.direction = l->transform().forward().normalized();
      ll.range = l->range;
      ll.intensity = l->intensity;
      // spotAngle is the full cone: 60 degrees gives a half angle of 30 and a cosine of about
      // 0.87. The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays
      // above zero.
      if (l->lightType == LightType::Spot) ll.cosHalfAngle = std::cos(clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
      local_.push_back(ll);
      // Runs parallel to local_: the same index gives the light's position and range there and its
      // component here.
      localSource_.push_back(l);
    }
  }
  // Directional lights take the first places in the frame's list, so their indices are 0 up to
  // this count, as chooseLights() assumes.
  directionalCount_ = static_cast<int>(out.lights.size());
  // Directional lights use up places in each object's list, so the local budget may take only what
  // they leave.
  localBudget_ = std::min(localBudget, kMaxLightsPerObject - directionalCount_);
  // Maps each local light to its place in the frame's list; -1 means no object has chosen it yet.
  localInFrame_.assign(local_.size(), -1);
  grid_.build(local_);
}

const std::array<std::uint8_t, kMaxLightsPerObject>& RenderSystem::lightsOf(std::size_t renderer, const Bounds& bounds,
                                                                           FrameDrawList& out) {
  auto& list = rendererLights_[renderer];
  // The list is worked out once per renderer and frame, so a second camera that sees the same
  // renderer reuses it.
  if (lightsStamp_[renderer] == frameStamp_) return list;
  lightsStamp_[renderer] = frameStamp_;
  chooseLights(bounds, out, list);
  return list;
}

void RenderSystem::chooseLights(const Bounds& bounds, FrameDrawList& out,
                                std::array<std::uint8_t, kMaxLightsPerObject>& list) {
  list.fill(kNoLight);
  int n = 0;
  // These go in without using the local budget, so they light every object whatever the quality
  // level allows.
  for (; n < directionalCount_; ++n) list[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(n);
  grid_.choose(bounds, eye_, localBudget_, chosen_);
  for (std::uint16_t i : chosen_) {
    // A reference, so the place assigned below is remembered and the next object to choose this
    // light reuses its entry.
    int& at = localInFrame_[i];
    if (at < 0) {
      // The frame's list is full: this object does without its dimmest lights.
      if (out.lights.size() >= kMaxFrameLights) break;
      const Light* l = localSource_[i];
      LightData d;
      d.type = l->lightType;
      d.position = local_[i].position;
      d.direction = local_[i].direction;
      d.color = l->color;
      d.intensity = l->intensity;
      d.range = l->range;
      float half = clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
      d.cosOuter = std::cos(half);
      // The inner cone is three quarters of the half angle: for a spotAngle of 60 degrees, 22.5
      // against the outer 30.
      d.cosInner = std::cos(half * 0.75f);
      at = static_cast<int>(out.lights.size());
      out.lights.push_back(d);
    }
    list[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(at);
  }
}

void RenderSystem::addStain(Vec3 point, Vec3 normal, float size) {
  // Stamped with the same world clock that buildFrame() passes to decals_.update(), so the age can
  // be taken as a difference.
  decals_.add(point, normal, size, static_cast<float>(world_.time().time));
}

// Counts up to the first kNoLight, which works because chooseLights() fills the list from the
// front without gaps.
int DrawItem::lightCount() const {
  int n = 0;
  while (n < kMaxLightsPerObject && lights[static_cast<std::size_t>(n)] != kNoLight) ++n;
  return n;
}

void RenderSystem::buildView(Camera& camera, CameraView& v, FrameDrawList& out) {
  v.camera = &camera;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.position = camera.transform().position();
  v.forward = camera.transform().forward().normalized();
  v.viewport = {static_cast<int>(camera.rect[0] * Screen::width()), static_cast<int>(camera.rect[1] * Screen::height()),
                camera.pixelWidth(), camera.pixelHeight()};
  v.clear = camera.clearFlags;
  v.background = camera.backgroundColor;
  v.farClip = camera.farClipPlane;
  // Anything beyond the distance where fog hides it is dropped, so thicker fog can shorten the
  // view below the far plane.
  v.drawDistance = std::min(camera.farClipPlane, fogHidingDistance(settings_));
  v.opaque.clear();
  v.opaqueBatches.clear();
  v.transparent.clear();
  v.quadVertices.clear();
  v.quads.clear();
  v.effects.clear();

  const ViewVolume volume(v.projection * v.view, v.position, v.drawDistance);
  const LayerMask mask = camera.cullingMask;
  const auto& layerDistances = camera.layerCullDistances;

  for (std::size_t ri = 0; ri < renderers_.size(); ++ri) {
    Renderer* r = renderers_[ri];
    int layer = r->gameObject().layer();
    if (!mask.contains(layer)) continue;
    const Mesh* mesh = nullptr;
    // Skinned renderers leave this at its default value; their item carries a bone palette
    // instead.
    Mat4 model;
    Bounds b;
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
    if (skinned) {
      // Its bones bound it; a body is built the first time a camera sees it.
      b = skinned->worldBounds();
      mesh = skinned->mesh().get();
    } else if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->mesh) {
      mesh = mr->mesh.get();
      model = mr->transform().localToWorld();
      b = mesh->bounds().transformed(model);
      if (mesh->indices().empty()) continue;
    } else {
      continue;
    }
    float reach = v.drawDistance;
    // A layer's own distance can only shorten the reach: 30 m under a draw distance of 80 gives
    // 30. Zero, or no entry for the layer, leaves the draw distance.
    if (layer >= 0 && static_cast<std::size_t>(layer) < layerDistances.size() && layerDistances[static_cast<std::size_t>(layer)] > 0)
      reach = std::min(reach, layerDistances[static_cast<std::size_t>(layer)]);
    if (!volume.withinDistance(b, reach) || !volume.inFrustum(b)) continue;
    if (skinned) {
      // Runs after culling, so bodies outside the view skip this work. The mesh is fetched again
      // below, as the pointer read earlier may predate the one prepare() built.
      if (!skinned->prepare() || skinned->mesh()->indices().empty()) continue;
      mesh = skinned->mesh().get();
    }
    r->setVisibleForFrame(true);
    // Depth is measured along the view direction to the centre of the bounds, not as straight
    // distance, and is the key for sorting.
    float depth = dot(b.center - v.position, v.forward);
    const auto& lights = lightsOf(ri, b, out);
    const float* skin = nullptr;
    int boneCount = 0;
    if (skinned) {
      const auto& palette = skinned->palette(frameStamp_);
      // Points into the renderer's palette without copying, so the palette has to stay in place
      // until the frame is drawn.
      skin = palette.empty() ? nullptr : palette.front().data();
      boneCount = static_cast<int>(palette.size());
    }
    const auto& subs = mesh->submeshes();
    for (std::size_t s = 0; s < subs.size(); ++s) {
      if (subs[s].indexCount == 0) continue;
      Material* m = nullptr;
      // A mesh with more submeshes than materials repeats the last one: two materials on four
      // submeshes are used as 0, 1, 1, 1.
      if (!r->materials.empty()) m = r->materials[std::min(s, r->materials.size() - 1)].get();
      if (!m) m = defaultMaterial();
      DrawItem item{mesh, static_cast<int>(s), m, model, depth, reach, lights, skin, boneCount};
      (m->transparent() ? v.transparent : v.opaque).push_back(item);
    }
    if (skinned) {
      // Under the hips, on the ground the character's object stands on.
      Vec3 under = skinned->rootBone ? skinned->rootBone->position() : skinned->transform().position();
      // Height comes from the object and not from the hips, so the patch stays on the ground when
      // the hips rise or sink in an animation.
      under.y = skinned->transform().position().y + kContactShadowLift;
      Mat4 place = Mat4::trs(under, Quat(), {kContactShadowSize, 1, kContactShadowSize});
      v.transparent.push_back({contactShadowMesh(), 0, contactShadowMaterial(), place, depth, reach, lights});
    }
  }
  // Stains have no object and so no layer of their own; they are drawn for cameras that see layer
  // 0.
  if (mask.contains(0)) {
    for (const Decals::Stain& stain : decals_.stains()) {
      if (!volume.withinDistance(stain.bounds, v.drawDistance) || !volume.inFrustum(stain.bounds)) continue;
      DrawItem item{stain.mesh.get(), 0, decals_.material(), Mat4{}, dot(stain.bounds.center - v.position, v.forward),
                    v.drawDistance, {}};
      // Stains have no renderer index to store a list under, so their lights are chosen again for
      // each view.
      chooseLights(stain.bounds, out, item.lights);
      v.transparent.push_back(item);
    }
  }
  sortNearestGroupsFirst(v.opaque);
  batchByLights(v.opaque, v.opaqueBatches);
  // Farthest first, because blending needs what lies behind to be drawn already.
  std::sort(v.transparent.begin(), v.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

  // Camera-facing quads: the camera's right and up in the world.
  Quat camRot = camera.transform().rotation();
  Vec3 right = camRot * Vec3::right(), up = camRot * Vec3::up();
  for (ParticleSystem* ps : particles_) {
    if (ps->particles().empty() || !mask.contains(ps->gameObject().layer())) continue;
    QuadBatch batch;
    batch.material = ps->material ? ps->material.get() : defaultParticleMaterial();
    // All quads of a view share one vertex array, and each batch remembers its own range in it.
    // Batches can therefore be reordered later without moving vertices.
    batch.firstVertex = static_cast<std::uint32_t>(v.quadVertices.size());
    float depthSum = 0;
    for (const Particle& p : ps->particles()) {
      Vec3 c = ps->particleWorldPosition(p);
      float depth = dot(c - v.position, v.forward);
      // Particles are culled one by one and by depth only, so those off to the side still produce
      // quads.
      if (depth < camera.nearClipPlane || depth > v.drawDistance) continue;
      float t = clamp01(p.age / p.lifetime);
      // Half the edge length, since the axes run from the centre outwards. A size of 0.2 shrinking
      // to 0.5 is at 0.75 halfway through life, which gives 0.2 * 0.75 * 0.5 = 0.075.
      float size = p.size * lerpUnclamped(1.0f, ps->sizeOverLifetime, t) * 0.5f;
      if (size <= 0) continue;
      Color col = lifetimeColor(*ps, p);
      Vec3 axisX, axisY;
      if (ps->renderMode == ParticleRenderMode::Stretched) {
        // Locally simulated particles store their velocity in the object's space, so it is turned
        // into the world before it is compared with the view.
        Vec3 vel = ps->simulationSpace == SimulationSpace::World ? p.velocity : ps->transform().transformDirection(p.velocity);
        Vec3 along = projectOnPlane(vel, v.forward);
        float len = along.magnitude();
        // A particle flying straight at or away from the camera has no direction on screen. It is
        // drawn as a plain billboard, which also avoids dividing by almost zero below.
        if (len < 1e-4f) {
          axisX = right * size;
          axisY = up * size;
        } else {
          // Only speed across the view stretches the quad. With a half size of 0.04, 10 m/s and a
          // lengthScale of 2, the half length is 0.04 + 1 = 1.04 m.
          axisY = along / len * (size + len * ps->lengthScale * 0.05f);
          axisX = cross(v.forward, along / len) * size;
        }
      } else {
        float a = p.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        axisX = (right * ca + up * sa) * size;
        axisY = (up * ca - right * sa) * size;
      }
      pushQuad(v.quadVertices, c - axisX - axisY, c + axisX - axisY, c + axisX + axisY, c - axisX + axisY, {0, 0},
               {1, 1}, col);
      depthSum += depth;
    }
    batch.vertexCount = static_cast<std::uint32_t>(v.quadVertices.size()) - batch.firstVertex;
    // Must come before the average below, which would divide by zero if every particle had been
    // skipped.
    if (batch.vertexCount == 0) continue;
    // The whole system is sorted as one batch by the average depth of its drawn particles;
    // particles inside it keep their own order.
    batch.viewDepth = depthSum / static_cast<float>(batch.vertexCount / 6);
    v.quads.push_back(batch);
  }

  for (TextMesh* t : texts_) {
    if (t->text.empty() || !mask.contains(t->gameObject().layer())) continue;
    Vec3 origin = t->transform().position();
    float depth = dot(origin - v.position, v.forward);
    // Tested at the origin alone, so a text appears or vanishes as a whole.
    if (depth < camera.nearClipPlane || depth > v.drawDistance) continue;
    TextLayoutOptions o;
    o.fontSize = t->fontSize;
    o.alignment = t->anchor;
    o.wrap = false;
    TextLayout layout = layoutText(t->text, {0, 0}, o);
    float unit = t->characterSize / 10.0f;
    // Text reads left to right when seen from in front of the object (looking down its +z).
    Quat rot = t->billboard ? camRot : t->transform().rotation();
    Vec3 tx = rot * Vec3::right() * unit, ty = rot * Vec3::up() * unit;
    // Only text that turns with its object takes on the object's scale; billboard text keeps the
    // size set by characterSize.
    if (!t->billboard) {
      Vec3 s = t->transform().lossyScale();
      tx = tx * s.x;
      ty = ty * s.y;
    }
    // A batch holds one texture, and regular and bold glyphs come from different atlases, so each
    // weight gets a batch of its own.
    for (int pass = 0; pass < 2; ++pass) {
      auto font = pass == 0 ? Font::regular() : Font::bold();
      if (!font) continue;
      QuadBatch batch;
      batch.material = textMaterial();
      batch.texture = font->atlas();
      batch.firstVertex = static_cast<std::uint32_t>(v.quadVertices.size());
      batch.viewDepth = depth;
      for (const PlacedGlyph& g : layout.glyphs) {
        if (g.bold != (pass == 1)) continue;
        Vec3 a = origin + tx * g.x0 + ty * g.y0, b = origin + tx * g.x1 + ty * g.y0;
        Vec3 c = origin + tx * g.x1 + ty * g.y1, d = origin + tx * g.x0 + ty * g.y1;
        pushQuad(v.quadVertices, a, b, c, d, {g.u0, g.v0}, {g.u1, g.v1}, t->color);
      }
      batch.vertexCount = static_cast<std::uint32_t>(v.quadVertices.size()) - batch.firstVertex;
      if (batch.vertexCount) v.quads.push_back(batch);
    }
  }
  // Equal depths keep the order of adding, so the regular and bold parts of one text, which share
  // a depth, do not swap from frame to frame.
  std::stable_sort(v.quads.begin(), v.quads.end(), [](const QuadBatch& a, const QuadBatch& b) { return a.viewDepth > b.viewDepth; });

  // Effects are listed in the order of the components on the camera's object, leaving out disabled
  // ones.
  for (const auto& c : camera.gameObject().components())
    if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->isActiveAndEnabled()) v.effects.push_back(e);
}

}  // namespace gs
