// The render system: keeps the world's cameras, lights, renderers, particle
// systems and 3-D texts, and each frame turns them into draw lists, one per
// camera, for the drawing device.
//
// Building a frame (RenderSystem::buildFrame):
//   1. cameras that are enabled, in depth order
//   2. lights that shine: the directional ones (the moon) for everything,
//      the point and spot lights into a grid for the per-object choice
//   3. per camera: renderers on the camera's layers whose bounds meet its
//      view within its draw distance (the far clip, or nearer where the fog
//      already hides everything; a layer may have a shorter one); each seen
//      renderer gets its own lights, the ones that reach it, up to the
//      quality level's budget. Opaque items are grouped by material and mesh
//      (so the device draws each group instanced), the groups and the items
//      in them nearest first (so hidden pixels are not shaded); transparent
//      ones back to front
//      Skinned bodies read their bones' poses once a frame, and only when
//      a camera sees them
//      Blood stains the camera sees go with the transparent items
//   4. particles and 3-D text as camera-facing quads
// Renderers seen by a camera are marked visible for the frame. Without a
// drawing device (headless) draw() builds nothing; tests call buildFrame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/decals.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/light_choice.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace gs {

class Renderer;
class ParticleSystem;
class TextMesh;

// What the lit shaders take: lights per object, and lights per frame.
inline constexpr int kMaxLightsPerObject = 8;
inline constexpr std::uint8_t kNoLight = 255;
inline constexpr std::size_t kMaxFrameLights = kNoLight;

struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  Material* material = nullptr;
  Mat4 model;
  float viewDepth = 0;     // metres in front of the camera
  float drawDistance = 0;  // metres from the camera where it stops being drawn (the fog is closed there)
  // The lights that shade it, as indices into FrameDrawList::lights, the
  // directional ones first; kNoLight ends the list.
  std::array<std::uint8_t, kMaxLightsPerObject> lights{};
  // A skinned body's bone matrices, three rows of four floats per bone
  // (null for a rigid mesh); they carry its vertices into the world, and
  // `model` is then the identity.
  const float* skin = nullptr;
  int boneCount = 0;
  int lightCount() const;
};

// Opaque items drawn in one instanced call: one material, mesh and submesh,
// and the lights of all of them together.
struct DrawBatch {
  std::uint32_t first = 0, count = 0;  // into CameraView::opaque
  std::array<std::uint8_t, kMaxLightsPerObject> lights{};  // as DrawItem::lights
};

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// Camera-facing quads sharing one material (particles of one system, a text).
struct QuadBatch {
  Material* material = nullptr;
  TexturePtr texture;  // overrides the material's "_MainTex" (font atlas)
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;  // 6 per quad
  float viewDepth = 0;
};

struct LightData {
  LightType type = LightType::Point;
  Vec3 position;
  Vec3 direction;  // where it shines
  Color color;     // as authored (on-screen colour)
  float intensity = 1;
  float range = 10;
  float cosOuter = 0, cosInner = 0;  // spot cone
  bool shadows = false;
};

struct CameraView {
  Camera* camera = nullptr;
  Mat4 view, projection;
  Vec3 position, forward;
  std::array<int, 4> viewport{};  // pixels: x, y, width, height
  CameraClear clear = CameraClear::Skybox;
  Color background;
  float farClip = 1000;
  float drawDistance = 1000;  // metres: nothing further is drawn, the fog is closed there
  std::vector<DrawItem> opaque;       // batch by batch
  // Nearest first; a group of one material and mesh may need several
  // batches when its items' lights do not fit one draw.
  std::vector<DrawBatch> opaqueBatches;
  std::vector<DrawItem> transparent;  // back to front
  std::vector<QuadVertex> quadVertices;
  std::vector<QuadBatch> quads;       // back to front
  std::vector<ImageEffect*> effects;
};

struct FrameDrawList {
  std::vector<CameraView> views;
  // Every light some item uses this frame, directional first (at most
  // kMaxFrameLights).
  std::vector<LightData> lights;
  RenderSettings settings;
  int screenWidth = 0, screenHeight = 0;
  float resolutionScale = 1;
  bool shadows = false;
  bool perPixelFog = true;
  // Bounds of everything that casts shadows, for the moon's shadow map.
  Bounds shadowCasterBounds;
};

class RenderDevice;

class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  int order() const override { return 1000; }
  void draw() override;

  RenderSettings& settings() { return settings_; }
  // Builds this frame's draw lists into `out` (reused between frames).
  void buildFrame(FrameDrawList& out);
  const FrameDrawList& lastFrame() const { return frame_; }

  // Registration by the components themselves.
  void add(Camera& c) { cameras_.push_back(&c); }
  void remove(Camera& c);
  void add(Light& l) { lights_.push_back(&l); }
  void remove(Light& l);
  void add(Renderer& r) { renderers_.push_back(&r); }
  void remove(Renderer& r);
  void add(ParticleSystem& p) { particles_.push_back(&p); }
  void remove(ParticleSystem& p);
  void add(TextMesh& t) { texts_.push_back(&t); }
  void remove(TextMesh& t);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }

  // A blood stain `size` metres across on the surface at `point` facing
  // `normal`; it holds, fades and goes on the world's game time.
  void addStain(Vec3 point, Vec3 normal, float size);
  const Decals& decals() const { return decals_; }

 private:
  void gatherLights(FrameDrawList& out, int localBudget);
  void buildView(Camera& camera, CameraView& view, FrameDrawList& out);
  // The lights of a seen renderer (by index in renderers_), chosen once a frame.
  const std::array<std::uint8_t, kMaxLightsPerObject>& lightsOf(std::size_t renderer, const Bounds& bounds,
                                                                 FrameDrawList& out);
  // The lights that reach `bounds`, the directional ones first.
  void chooseLights(const Bounds& bounds, FrameDrawList& out, std::array<std::uint8_t, kMaxLightsPerObject>& list);
  World& world_;
  RenderSettings settings_;
  FrameDrawList frame_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TextMesh*> texts_;
  Decals decals_;

  // This frame's light choice.
  Vec3 eye_;
  int directionalCount_ = 0;
  int localBudget_ = 0;
  std::vector<LocalLight> local_;
  std::vector<Light*> localSource_;
  std::vector<int> localInFrame_;  // index in FrameDrawList::lights, or -1
  LightGrid grid_;
  std::vector<std::uint16_t> chosen_;
  std::uint32_t frameStamp_ = 0;
  std::vector<std::uint32_t> lightsStamp_;  // per renderer
  std::vector<std::array<std::uint8_t, kMaxLightsPerObject>> rendererLights_;
};

// The drawing device: OpenGL behind the window, or none (headless).
class ScreenBatch;
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Starts a frame at the screen's current size.
  virtual void beginFrame() = 0;
  // Draws the cameras' views into the frame.
  virtual void renderViews(const FrameDrawList& frame) = 0;
  // Draws the interface over the frame.
  virtual void renderScreen(const ScreenBatch& batch) = 0;
  // Shows the frame in the window.
  virtual void endFrame() = 0;
  virtual void blit(const RenderTexture& source, const RenderTexture& destination, Material* material) = 0;
  // The last finished frame as RGBA8 rows, top row first.
  virtual bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

  static RenderDevice* current();
  static void setCurrent(RenderDevice* device);
};

}  // namespace gs
