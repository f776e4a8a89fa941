// The OpenGL drawing device (3.3 core or ES 3.0) behind the window. It owns
// the GPU copies of meshes and textures, the render targets (the 3-D view at
// the quality level's resolution, the full-size frame the interface is drawn
// into) and the programs. Internal to the renderer: the rest of the game
// sees RenderDevice.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_shaders.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_batch.h"

namespace gs {

class GlDevice final : public RenderDevice {
 public:
  // Compiles the programs; null with the reason when the context lacks them.
  static std::unique_ptr<GlDevice> create(gl::Dialect dialect, std::string* error);
  ~GlDevice() override;

  void beginFrame() override;
  void renderViews(const FrameDrawList& frame) override;
  void renderScreen(const ScreenBatch& batch) override;
  void endFrame() override;
  void blit(const RenderTexture& source, const RenderTexture& destination, Material* material) override;
  bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  // Copies the finished frame to the window's framebuffer (before the swap).
  void presentToWindow(int drawableWidth, int drawableHeight);

 private:
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint loc(const char* name);
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0, skinVbo = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  GlDevice() = default;
  bool buildPrograms(gl::Dialect dialect, std::string* error);
  bool compile(Program& p, gl::Dialect dialect, const std::string& vs, const char* fs, std::string* error);
  void ensureTargets(int sceneW, int sceneH, int frameW, int frameH);
  void makeTarget(Target& t, int w, int h, bool withDepth);
  void freeTarget(Target& t);
  GpuMesh& meshFor(const Mesh& mesh);
  GLuint textureFor(const Texture* texture, GLuint fallback);
  void bindTexture(int unit, GLuint texture);
  void drawSky(const CameraView& v, const FrameDrawList& frame);
  void drawOpaque(const CameraView& v, const FrameDrawList& frame);
  void drawTransparent(const CameraView& v, const FrameDrawList& frame);
  void drawQuads(const CameraView& v, const FrameDrawList& frame);
  void setLights(Program& p, const std::array<std::uint8_t, kMaxLightsPerObject>& ids, const FrameDrawList& frame);
  void setLitUniforms(Program& p, const CameraView& v, const FrameDrawList& frame);
  void uploadInstances(const std::vector<DrawItem>& items);
  void bindInstances(std::size_t first);
  void setMaterialUniforms(Program& p, Material& m);
  void setSkin(const DrawItem& item);
  void runImageEffects(const CameraView& v);
  void evictUnused();

  gl::Dialect dialect_ = gl::Dialect::Core33;
  // lit_ draws rigid meshes, litSkinned_ skinned bodies.
  Program lit_, litSkinned_, quad_, screen_, sky_, copy_, blood_;
  // Per instance: its model matrix and draw distance.
  struct Instance {
    float model[16];
    float drawDistance;
  };
  GLuint emptyVao_ = 0, instanceVbo_ = 0, quadVao_ = 0, quadVbo_ = 0, screenVao_ = 0, screenVbo_ = 0;
  GLuint white_ = 0, black_ = 0, flatNormal_ = 0;
  Target scene_, temp_, frame_;
  bool frameOpen_ = false;
  bool haveFrame_ = false;
  bool insideEffects_ = false;
  std::uint64_t frameNumber_ = 0;
  std::unordered_map<ObjectId, GpuMesh> meshes_;
  std::unordered_map<ObjectId, GpuTexture> textures_;
  std::vector<Instance> instanceData_;
};

}  // namespace gs
