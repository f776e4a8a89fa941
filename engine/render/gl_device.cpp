// The OpenGL drawing device: programs, GPU meshes and textures, render
// targets, and drawing the frame's views and the interface.
#include "engine/render/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/image_effect.h"
#include "engine/render/screen.h"
#include "engine/render/view_culling.h"

namespace gs {

namespace {

// Draws a frame in two stages: the camera views go into a scene target at the scaled resolution,
// which is then stretched over a full-size frame target, and the interface is drawn on top at full
// size. The frame opens lazily with whichever call needs it first and closes in endFrame(),
// directly or through presentToWindow(); renderViews() has to come before renderScreen(), since
// its final copy covers the whole frame. GPU copies of meshes and textures are made on first use,
// renewed when the source's revision changes and dropped after long disuse. All of it needs the
// OpenGL context to be current.
constexpr GLuint kSceneTarget = 1, kTempTarget = 2, kFrameTarget = 3;
constexpr std::uint64_t kEvictAfterFrames = 600;  // unused GPU copies go after ~10 s
constexpr int kUploadUnit = 7;  // texture unit no program samples

// Approximates the screen's gamma with a power of 2.2, so 0.5 becomes about 0.218. Negative input
// is raised to 0 first, because a fractional power of a negative number is NaN.
float toLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }
Vec3 linear(Color c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

// One pixel that stands in where a material has no texture, so the shaders can sample without a
// special case.
GLuint makeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  GLuint id = 0;
  std::uint8_t px[4] = {r, g, b, a};
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter reads mipmaps. This texture has none and would count as
  // incomplete without a plain filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

void setMat4(GLint loc, const Mat4& m) {
  // A location of -1 means the program has no such active uniform. The matrix goes up
  // untransposed, so Mat4's memory order has to be the column-major one OpenGL expects.
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m.m[0][0]);
}


// A vertex array over one buffer of interleaved vertices: position (P
// floats), texture coordinate and colour, at attributes 0, 1 and 2.
template <class V, int P>
void setUpVertexArray(GLuint& vao, GLuint& vbo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer must be
  // bound before the pointers are set. Later uploads may then replace the buffer's contents
  // without touching the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, P, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
}

}  // namespace

GLint GlDevice::Program::loc(const char* name) {
  // Each name is looked up in the driver once per program. A missing uniform is remembered too, as
  // -1, which the glUniform calls ignore. The cached values hold only as long as the program is
  // not linked again.
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint l = glGetUniformLocation(id, name);
  uniforms.emplace(name, l);
  return l;
}

// Returns null with the reason in `error` when a shader fails. The half-built device is then
// destroyed by its unique_ptr; the destructor copes, because OpenGL ignores the deletion of name
// 0.
std::unique_ptr<GlDevice> GlDevice::create(gl::Dialect dialect, std::string* error) {
  std::unique_ptr<GlDevice> d(new GlDevice());
  d->dialect_ = dialect;
  if (!d->buildPrograms(dialect, error)) return nullptr;
  glGenVertexArrays(1, &d->emptyVao_);
  glGenBuffers(1, &d->instanceVbo_);
  setUpVertexArray<QuadVertex, 3>(d->quadVao_, d->quadVbo_);
  setUpVertexArray<ScreenVertex, 2>(d->screenVao_, d->screenVbo_);
  glBindVertexArray(0);
  d->white_ = makeSolidTexture(255, 255, 255, 255);
  d->black_ = makeSolidTexture(0, 0, 0, 255);
  d->flatNormal_ = makeSolidTexture(128, 128, 255, 255);
  return d;
}

GlDevice::~GlDevice() {
  // Effects reach the device through this global, so it must not outlive the object it points to.
  // Another device that has become current meanwhile is left alone.
  if (RenderDevice::current() == this) RenderDevice::setCurrent(nullptr);
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (Target* t : {&scene_, &temp_, &frame_}) freeTarget(*t);
  GLuint textures[3] = {white_, black_, flatNormal_};
  glDeleteTextures(3, textures);
  GLuint vaos[3] = {emptyVao_, quadVao_, screenVao_};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[3] = {instanceVbo_, quadVbo_, screenVbo_};
  glDeleteBuffers(3, buffers);
  for (Program* p : {&lit_, &litSkinned_, &quad_, &screen_, &sky_, &copy_, &blood_})
    if (p->id) glDeleteProgram(p->id);
}

// Compiles both stages and links them into `p`. On a link failure p.id stays set and the
// destructor deletes it. No attribute locations are bound here, so the shader sources have to fix
// them to match the numbers used in the vertex arrays.
bool GlDevice::compile(Program& p, gl::Dialect dialect, const std::string& vs, const char* fs, std::string* error) {
  auto stage = [&](GLenum type, const std::string& body) -> GLuint {
    // The dialect's header comes first so that one shader body serves each dialect.
    std::string src = gl::header(dialect) + body;
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char info[2048] = {0};
      glGetShaderInfoLog(s, sizeof info, nullptr, info);
      if (error) *error = std::string("a shader does not compile: ") + info;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs);
  if (!v) return false;
  GLuint f = stage(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The shaders are still attached, so this only marks them; OpenGL frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {0};
    glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
    if (error) *error = std::string("a shader program does not link: ") + info;
    return false;
  }
  return true;
}

bool GlDevice::buildPrograms(gl::Dialect d, std::string* error) {
  // Stops at the first failure, which leaves that program's message in `error`. The skinned
  // program is the lit source with extra defines in front, which is why setLitUniforms() and
  // setMaterialUniforms() can serve both with the same uniform names.
  return compile(lit_, d, gl::kLitVertex, gl::kLitFragment, error) &&
         compile(litSkinned_, d, gl::skinnedDefines() + gl::kLitVertex, gl::kLitFragment, error) &&
         compile(quad_, d, gl::kQuadVertex, gl::kQuadFragment, error) &&
         compile(screen_, d, gl::kScreenVertex, gl::kScreenFragment, error) &&
         compile(sky_, d, gl::kSkyVertex, gl::kSkyFragment, error) &&
         compile(copy_, d, gl::kFullscreenVertex, gl::kCopyFragment, error) &&
         compile(blood_, d, gl::kFullscreenVertex, gl::kBloodFragment, error);
}

// Replaces whatever `t` held, so the old contents are lost, and leaves the new framebuffer bound.
// An incomplete target is only logged; the caller gets no sign of it.
void GlDevice::makeTarget(Target& t, int w, int h, bool withDepth) {
  freeTarget(t);
  t.width = w;
  t.height = h;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear without mipmaps, since only the base level exists; clamping keeps a filtered read at
  // one edge from mixing in the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log("RENDER: a render target of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

void GlDevice::freeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Clears the names as well as the sizes: a second call then deletes nothing, and the zero size
  // makes ensureTargets() build the target again.
  t = {};
}

void GlDevice::ensureTargets(int sw, int sh, int fw, int fh) {
  sw = std::max(sw, 1);
  sh = std::max(sh, 1);
  // The scene and its copy are remade together, because runImageEffects() copies one to the other
  // pixel for pixel. Only the scene has a depth buffer; the copy is just read as a picture.
  if (scene_.width != sw || scene_.height != sh) {
    makeTarget(scene_, sw, sh, true);
    makeTarget(temp_, sw, sh, false);
  }
  if (frame_.width != fw || frame_.height != fh) makeTarget(frame_, std::max(fw, 1), std::max(fh, 1), false);
}

void GlDevice::beginFrame() {
  // Every entry point that draws calls this, so only the first call in a frame counts it and
  // clears it. A second clear would wipe the 3-D view before the interface is laid over it.
  if (frameOpen_) return;
  frameOpen_ = true;
  ++frameNumber_;
  int w = Screen::width(), h = Screen::height();
  // Passing the scene's present size back in leaves that target alone when only the screen has
  // changed. Before the first view it has no size yet, and a 1x1 one is made.
  if (frame_.width != w || frame_.height != h || !frame_.fbo) ensureTargets(std::max(scene_.width, 1), std::max(scene_.height, 1), w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.width, frame_.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

GlDevice::GpuMesh& GlDevice::meshFor(const Mesh& mesh) {
  // A mesh seen for the first time gets an empty entry here, whose zero vao sends it through the
  // upload below. Stamping the frame number, even when nothing is uploaded, is what keeps the copy
  // from evictUnused().
  GpuMesh& g = meshes_[mesh.id()];
  g.lastUsed = frameNumber_;
  // An unchanged revision means the GPU copy is current. A change to a Mesh that does not raise
  // its revision would not reach the screen.
  if (g.vao && g.revision == mesh.revision()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  // The vertex array has to be bound first: it records the index buffer binding and the attribute
  // pointers made below. Attributes 0 to 3 belong to the mesh, 4 to 8 to the instances
  // (bindInstances) and 9 and 10 to the bones.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)), mesh.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)), mesh.indices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  if (mesh.skinned()) {
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.boneWeights().size() * sizeof(BoneWeights)),
                 mesh.boneWeights().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(9);
    // Not an integer attribute: the bone numbers arrive in the shader as floats, unnormalised, so
    // bone 17 reads as 17.0.
    glVertexAttribPointer(9, kBonesPerVertex, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(BoneWeights), reinterpret_cast<void*>(offsetof(BoneWeights, bones)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, kBonesPerVertex, GL_FLOAT, GL_FALSE, sizeof(BoneWeights), reinterpret_cast<void*>(offsetof(BoneWeights, weights)));
  } else {
    // The same vertex array may have held a skinned revision before; its bone attributes must not
    // go on reading the old buffer.
    glDisableVertexAttribArray(9);
    glDisableVertexAttribArray(10);
  }
  g.revision = mesh.revision();
  return g;
}

// Gives the texture's GPU name, uploading it when it is new or its revision has changed, or
// `fallback` for null. On a hit no binding is touched. The filter and wrap settings are applied
// only on upload, so changing them alone, without a new revision, has no effect here.
GLuint GlDevice::textureFor(const Texture* t, GLuint fallback) {
  if (!t) return fallback;
  GpuTexture& g = textures_[t->id()];
  g.lastUsed = frameNumber_;
  if (g.id && g.revision == t->revision()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  // Upload on a unit of its own, so the textures already bound for this
  // draw stay where they are.
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  bool nearest = t->filter == TextureFilter::Nearest;
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.revision = t->revision();
  return g.id;
}

void GlDevice::bindTexture(int unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Draws the views in list order into the shared scene target, then scales that over the frame. At
// 1280 pixels wide and a scale of 0.75 the scene is 960 wide, and a viewport 640 pixels wide
// covers 480 of them.
void GlDevice::renderViews(const FrameDrawList& frame) {
  beginFrame();
  int sw = std::max(1, static_cast<int>(std::lround(frame.screenWidth * frame.resolutionScale)));
  int sh = std::max(1, static_cast<int>(std::lround(frame.screenHeight * frame.resolutionScale)));
  ensureTargets(sw, sh, frame.screenWidth, frame.screenHeight);
  // Taken from the rounded sizes rather than from resolutionScale, so a full-screen viewport fills
  // the target exactly.
  float sx = static_cast<float>(sw) / std::max(frame.screenWidth, 1);
  float sy = static_cast<float>(sh) / std::max(frame.screenHeight, 1);

  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const CameraView& v : frame.views) {
    int x = static_cast<int>(std::lround(v.viewport[0] * sx)), y = static_cast<int>(std::lround(v.viewport[1] * sy));
    int w = std::max(1, static_cast<int>(std::lround(v.viewport[2] * sx)));
    int h = std::max(1, static_cast<int>(std::lround(v.viewport[3] * sy)));
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // glClear ignores the viewport; only the scissor confines it to this camera's rectangle. The
    // depth mask must be on as well, or the depth clear does nothing.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Color bg = v.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    switch (v.clear) {
      // The colour is left as it is, because drawSky() paints it after the opaque things.
      case CameraClear::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClear::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
      // Keeps the earlier cameras' picture but forgets its depth, so this view's objects are not
      // hidden by what was drawn before.
      case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClear::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
    drawOpaque(v, frame);
    // The sky only where nothing opaque was drawn: it covers a small part
    // of a street's view, and those pixels are shaded once.
    if (v.clear == CameraClear::Skybox) drawSky(v, frame);
    drawTransparent(v, frame);
    drawQuads(v, frame);
    if (!v.effects.empty()) runImageEffects(v);
  }

  // The 3-D view, scaled to the full frame.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
  // Stretches linearly when the sizes differ. A blit obeys the scissor test, which must be off
  // here or only the last view's rectangle would be copied.
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  haveFrame_ = true;
}

// Draws one triangle over the viewport without writing depth, so the transparent things that
// follow are still tested against the opaque ones alone. The inverse matrix lets the shader turn
// screen positions back into directions.
void GlDevice::drawSky(const CameraView& v, const FrameDrawList& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  setMat4(sky_.loc("u_inverseViewProjection"), (v.projection * v.view).inverse());
  Color fog = frame.settings.fogColor;
  glUniform3f(sky_.loc("u_horizon"), fog.r, fog.g, fog.b);
  glUniform3f(sky_.loc("u_zenith"), fog.r * 0.3f, fog.g * 0.32f, fog.b * 0.4f);
  // Without a directional light the colour stays black. With several, the first in the list is the
  // moon, as it is for the rim in setLitUniforms(). Its direction is the way the light travels, so
  // the sky needs the opposite.
  Vec3 moon{0, 1, 0};
  Color moonColor{0, 0, 0, 1};
  for (const LightData& l : frame.lights)
    if (l.type == LightType::Directional) {
      moon = -l.direction;
      moonColor = {toLinear(l.color.r) * l.intensity, toLinear(l.color.g) * l.intensity, toLinear(l.color.b) * l.intensity, 1};
      break;
    }
  glUniform3f(sky_.loc("u_moonDirection"), moon.x, moon.y, moon.z);
  glUniform3f(sky_.loc("u_moonColor"), moonColor.r, moonColor.g, moonColor.b);
  glUniform1f(sky_.loc("u_exposure"), frame.settings.exposure);
  // The triangle uses no vertex data, but core-profile OpenGL still refuses to draw without a
  // bound vertex array.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Packs the draw's lights into four arrays of four floats each. The program must already be in
// use, because the glUniform calls act on the current one.
void GlDevice::setLights(Program& p, const std::array<std::uint8_t, kMaxLightsPerObject>& ids, const FrameDrawList& frame) {
  // Room for eight lights of four floats; kMaxLightsPerObject must not grow past 8 without
  // enlarging these.
  float pos[32] = {0}, dir[32] = {0}, col[32] = {0}, par[32] = {0};
  int n = 0;
  for (std::uint8_t id : ids) {
    // The list ends at the first kNoLight. A number beyond the frame's lights ends it too, instead
    // of being skipped.
    if (id == kNoLight || id >= frame.lights.size()) break;
    const LightData& l = frame.lights[id];
    // The shader's code for the kind: 0 spot, 1 directional, 2 anything else.
    float type = l.type == LightType::Spot ? 0.0f : l.type == LightType::Directional ? 1.0f : 2.0f;
    float at[4] = {l.position.x, l.position.y, l.position.z, type};
    float d[4] = {l.direction.x, l.direction.y, l.direction.z, 0};
    float c[4] = {toLinear(l.color.r) * l.intensity, toLinear(l.color.g) * l.intensity, toLinear(l.color.b) * l.intensity, 0};
    float q[4] = {l.range, l.cosOuter, l.cosInner, 0};
    std::memcpy(pos + n * 4, at, sizeof at);
    std::memcpy(dir + n * 4, d, sizeof d);
    std::memcpy(col + n * 4, c, sizeof c);
    std::memcpy(par + n * 4, q, sizeof q);
    ++n;
  }
  glUniform1i(p.loc("u_lightCount"), n);
  if (n == 0) return;
  glUniform4fv(p.loc("u_lightPosition"), n, pos);
  glUniform4fv(p.loc("u_lightDirection"), n, dir);
  glUniform4fv(p.loc("u_lightColor"), n, col);
  glUniform4fv(p.loc("u_lightParams"), n, par);
}

// Writes one record per item in list order, so an item's place in the list is also its place in
// the buffer; drawOpaque() and drawTransparent() rely on that. Each call replaces the whole
// buffer, so one list must be drawn before the next is uploaded.
void GlDevice::uploadInstances(const std::vector<DrawItem>& items) {
  instanceData_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Instance& in = instanceData_[i];
    std::memcpy(in.model, &items[i].model.m[0][0], sizeof in.model);
    in.drawDistance = items[i].drawDistance;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)), instanceData_.data(),
               GL_STREAM_DRAW);
}

// Points the instance attributes (4..8) of the bound vertex array at the
// instances from `first` on.
void GlDevice::bindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The start is moved through the pointers, since the instanced draws used here have no parameter
  // for a first instance. The pointers are stored in the bound vertex array, which therefore needs
  // setting again for each draw.
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (int k = 0; k < 4; ++k) {
    glEnableVertexAttribArray(4 + k);
    // A matrix attribute takes four slots of one column each: column 2 goes to attribute 6, 32
    // bytes into the model.
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + k * 16));
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(4 + k, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, drawDistance)));
  glVertexAttribDivisor(8, 1);
}

// Sets what stays the same for a whole view: camera, fog, ambient light, rim, exposure and the
// texture units, which must match those bound in setMaterialUniforms(). The values stay with the
// program, so each of the two lit programs needs its own call in every view.
void GlDevice::setLitUniforms(Program& p, const CameraView& v, const FrameDrawList& frame) {
  glUseProgram(p.id);
  setMat4(p.loc("u_viewProjection"), v.projection * v.view);
  glUniform3f(p.loc("u_cameraPosition"), v.position.x, v.position.y, v.position.z);
  const RenderSettings& s = frame.settings;
  // Mode 0 tells the shader there is no fog, whatever the other fog settings say.
  float fogMode = s.fog ? static_cast<float>(static_cast<int>(s.fogMode)) : 0.0f;
  glUniform4f(p.loc("u_fog"), fogMode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  Vec3 fog = linear(s.fogColor);
  glUniform3f(p.loc("u_fogColor"), fog.x, fog.y, fog.z);
  glUniform1i(p.loc("u_fogPerVertex"), frame.perPixelFog ? 0 : 1);
  // Ambient colours are authored on-screen; the intensity scales them in linear terms.
  float amb = std::max(s.ambientIntensity, 0.0f);
  Vec3 sky = linear(s.ambientSkyColor) * amb, ground = linear(s.ambientGroundColor) * amb;
  glUniform3f(p.loc("u_ambientSky"), sky.x, sky.y, sky.z);
  glUniform3f(p.loc("u_ambientGround"), ground.x, ground.y, ground.z);
  glUniform1f(p.loc("u_reflection"), s.reflectionIntensity);
  glUniform1f(p.loc("u_exposure"), s.exposure);
  // The rim takes the moon's colour and strength, or the sky's without one.
  Vec3 rim{toLinear(s.ambientSkyColor.r), toLinear(s.ambientSkyColor.g), toLinear(s.ambientSkyColor.b)};
  for (const LightData& l : frame.lights)
    if (l.type == LightType::Directional) {
      rim = {toLinear(l.color.r) * l.intensity, toLinear(l.color.g) * l.intensity, toLinear(l.color.b) * l.intensity};
      break;
    }
  glUniform3f(p.loc("u_rim"), rim.x * s.rimLight, rim.y * s.rimLight, rim.z * s.rimLight);
  glUniform1f(p.loc("u_closeShare"), kFogCloseShare);
  glUniform1i(p.loc("u_mainTex"), 0);
  glUniform1i(p.loc("u_emissionMap"), 1);
  glUniform1i(p.loc("u_bumpMap"), 2);
}

// Loads one material into `p`, which must be in use. Colours are made linear here, while alpha
// passes through unchanged.
void GlDevice::setMaterialUniforms(Program& p, Material& m) {
  Color c = m.color();
  Vec3 albedo = linear(c);
  glUniform4f(p.loc("u_color"), albedo.x, albedo.y, albedo.z, c.a);
  Vec4 st = m.getVector("_MainTex_ST");
  glUniform4f(p.loc("u_mainTexST"), st.x, st.y, st.z, st.w);
  TexturePtr main = m.mainTexture(), emissionMap = m.getTexture("_EmissionMap");
  Vec3 e = linear(m.getColor("_EmissionColor"));
  glUniform3f(p.loc("u_emission"), e.x, e.y, e.z);
  TexturePtr bump = m.getTexture("_BumpMap");
  // Without a normal map the strength is 0 and the flat texture is bound, so neither can tilt the
  // surface.
  glUniform1f(p.loc("u_bumpScale"), bump ? m.getFloat("_BumpScale") : 0.0f);
  glUniform1f(p.loc("u_glossiness"), clamp01(m.getFloat("_Glossiness")));
  ShaderKind kind = m.shader()->kind();
  bool glow = kind == ShaderKind::Glow;
  // Only the glow shader uses this; the other kinds get black below.
  Color innerColor = m.hasProperty("_InnerColor") ? m.getColor("_InnerColor") : Color{1, 0.15f, 0.05f, 1};
  Vec3 inner = glow ? linear(innerColor) * m.getFloat("_InnerColorPower") : Vec3{};
  glUniform3f(p.loc("u_inner"), inner.x, inner.y, inner.z);
  glUniform1i(p.loc("u_unlit"), kind == ShaderKind::Unlit ? 1 : 0);
  // textureFor() runs before bindTexture() and may upload, which it does on its own unit, so units
  // 0 and 1 keep what was bound a line earlier.
  bindTexture(0, textureFor(main.get(), white_));
  bindTexture(1, textureFor(emissionMap.get(), white_));
  bindTexture(2, textureFor(bump.get(), flatNormal_));
}

void GlDevice::setSkin(const DrawItem& item) {
  // Three vectors of four floats per bone, so 20 bones send 60. Bones past the shader's limit are
  // dropped, and item.skin has to hold at least the number sent. The skinned program must be in
  // use.
  int bones = std::min(item.boneCount, gl::kMaxSkinBones);
  if (item.skin && bones > 0) glUniform4fv(litSkinned_.loc("u_bones"), bones * 3, item.skin);
}

void GlDevice::drawOpaque(const CameraView& v, const FrameDrawList& frame) {
  if (v.opaque.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes' front faces wind clockwise, the reverse of OpenGL's default; without this their
  // outsides would be culled and their insides shown.
  glFrontFace(GL_CW);

  uploadInstances(v.opaque);

  // Rigid meshes first, then the skinned bodies through their own program
  // (each body its own draw, bent by its own bones).
  for (bool skinnedPass : {false, true}) {
    Program& p = skinnedPass ? litSkinned_ : lit_;
    // The view's uniforms are set only once a batch of this pass turns up, so a view without
    // skinned bodies does not pay for their program.
    bool programSet = false;
    // Starts empty in each pass, because material uniforms belong to a program: those set on the
    // rigid one are unknown to the skinned one.
    Material* current = nullptr;
    std::uint64_t currentRevision = 0;
    for (const DrawBatch& batch : v.opaqueBatches) {
      if (batch.count == 0) continue;
      // The first item speaks for the batch: batchByLights() puts only items of one material,
      // mesh, submesh and skin together.
      const DrawItem& first = v.opaque[batch.first];
      if ((first.skin != nullptr) != skinnedPass) continue;
      if (!programSet) {
        setLitUniforms(p, v, frame);
        programSet = true;
      }
      if (first.material != current || first.material->revision() != currentRevision) {
        current = first.material;
        currentRevision = current->revision();
        setMaterialUniforms(p, *current);
      }
      // Needed for each batch even when the material stays the same, because batches of one
      // material are split by their lights.
      setLights(p, batch.lights, frame);
      if (skinnedPass) setSkin(first);
      GpuMesh& g = meshFor(*first.mesh);
      glBindVertexArray(g.vao);
      bindInstances(batch.first);
      const Submesh& sub = first.mesh->submeshes()[first.submesh];
      // The offset is in bytes and the indices take four each: a submesh that starts at index 36
      // starts at byte 144.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * 4),
                              static_cast<GLsizei>(batch.count));
    }
  }
  glBindVertexArray(0);
}

// Draws the items one by one in the order given, since blending depends on what is already there.
// Joining them by material, as the opaque pass does, would change that order.
void GlDevice::drawTransparent(const CameraView& v, const FrameDrawList& frame) {
  if (v.transparent.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // They are hidden by opaque things but leave no depth, so one pane does not cut out what is
  // drawn behind it later.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  uploadInstances(v.transparent);
  bool set[2] = {false, false};
  for (std::size_t i = 0; i < v.transparent.size(); ++i) {
    const DrawItem& item = v.transparent[i];
    bool skinned = item.skin != nullptr;
    Program& p = skinned ? litSkinned_ : lit_;
    // Once per program and view is enough: uniforms survive switching to the other program and
    // back, which happens when rigid and skinned items alternate.
    if (!set[skinned]) {
      setLitUniforms(p, v, frame);
      set[skinned] = true;
    }
    glUseProgram(p.id);
    setMaterialUniforms(p, *item.material);
    setLights(p, item.lights, frame);
    if (skinned) setSkin(item);
    GpuMesh& g = meshFor(*item.mesh);
    glBindVertexArray(g.vao);
    bindInstances(i);
    const Submesh& sub = item.mesh->submeshes()[item.submesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * 4), 1);
  }
  glBindVertexArray(0);
  // Must be on again, or a later depth clear would have no effect.
  glDepthMask(GL_TRUE);
}

// Draws the view's ready-made quads from one upload, each batch being a range of its vertices.
// They are tested against the scene's depth without writing their own, and are visible from both
// sides.
void GlDevice::drawQuads(const CameraView& v, const FrameDrawList& frame) {
  if (v.quads.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(quad_.id);
  setMat4(quad_.loc("u_viewProjection"), v.projection * v.view);
  glUniform3f(quad_.loc("u_cameraPosition"), v.position.x, v.position.y, v.position.z);
  const RenderSettings& s = frame.settings;
  float fogMode = s.fog ? static_cast<float>(static_cast<int>(s.fogMode)) : 0.0f;
  glUniform4f(quad_.loc("u_fog"), fogMode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  // Passed as authored, as in drawSky(), and not made linear as for the lit programs.
  glUniform3f(quad_.loc("u_fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform2f(quad_.loc("u_drawDistance"), v.drawDistance, kFogCloseShare);
  glUniform1i(quad_.loc("u_mainTex"), 0);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.quadVertices.size() * sizeof(QuadVertex)), v.quadVertices.data(), GL_STREAM_DRAW);
  for (const QuadBatch& b : v.quads) {
    bool additive = b.material->shader()->kind() == ShaderKind::ParticlesAdditive;
    // Adding is independent of order and can only brighten; the other kinds cover what lies behind
    // them by their alpha.
    if (additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(quad_.loc("u_additive"), additive ? 1 : 0);
    Color tint = b.material->hasProperty("_TintColor") ? b.material->getColor("_TintColor") : b.material->color();
    glUniform4f(quad_.loc("u_tint"), tint.r, tint.g, tint.b, tint.a);
    // The batch's own texture goes before the material's.
    const Texture* tex = b.texture ? b.texture.get() : b.material->mainTexture().get();
    bindTexture(0, textureFor(tex, white_));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Runs the view's effects in order, each on the result of the one before. The copy is needed
// because a texture may not be read while it is being drawn to. It takes in the whole scene
// target, not just this view's rectangle.
void GlDevice::runImageEffects(const CameraView& v) {
  // Each effect reads a copy of the picture and draws the result back.
  insideEffects_ = true;
  for (ImageEffect* e : v.effects) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp_.fbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, temp_.width, temp_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Lets the effect find this device and call blit() on it.
    RenderDevice::setCurrent(this);
    e->renderImage(RenderTexture{static_cast<int>(kTempTarget), temp_.width, temp_.height},
                   RenderTexture{static_cast<int>(kSceneTarget), scene_.width, scene_.height});
  }
  insideEffects_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

// Draws `source` over the whole of `destination`, through the blood shader when the material asks
// for it and as a plain copy otherwise. Outside runImageEffects(), with an unknown handle or with
// the same target twice, it does nothing.
void GlDevice::blit(const RenderTexture& source, const RenderTexture& destination, Material* material) {
  // Effects hold only these small numbers, not the targets themselves, so the targets can be
  // remade between frames.
  auto targetOf = [&](int handle) -> Target* {
    switch (handle) {
      case kSceneTarget: return &scene_;
      case kTempTarget: return &temp_;
      case kFrameTarget: return &frame_;
      default: return nullptr;
    }
  };
  Target* src = targetOf(source.handle);
  Target* dst = targetOf(destination.handle);
  if (!insideEffects_ || !src || !dst || src == dst) return;
  glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
  glViewport(0, 0, dst->width, dst->height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  bool blood = material && material->shader()->kind() == ShaderKind::BloodOverlay;
  Program& p = blood ? blood_ : copy_;
  glUseProgram(p.id);
  glUniform1i(p.loc("u_mainTex"), 0);
  bindTexture(0, src->color);
  if (blood) {
    glUniform1i(p.loc("u_bloodTex"), 1);
    glUniform1i(p.loc("u_bloodBump"), 2);
    bindTexture(1, textureFor(material->getTexture("_BloodTex").get(), black_));
    bindTexture(2, textureFor(material->getTexture("_BloodBump").get(), flatNormal_));
    glUniform1f(p.loc("u_distortion"), material->getFloat("_Distortion"));
    glUniform1f(p.loc("u_bloodAmount"), material->getFloat("_BloodAmount"));
  }
  // Three vertices without data cover the target, as in drawSky().
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Lays the interface over the frame at full resolution, untouched by the scene's scaling. The
// commands are drawn in order, so later ones cover earlier ones. An empty batch still opens the
// frame but does not make it count as readable.
void GlDevice::renderScreen(const ScreenBatch& batch) {
  beginFrame();
  if (batch.vertices().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.width, frame_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that it adds up as coverage: 0.5 drawn over 0 leaves 0.5, where
  // the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(screen_.id);
  glUniform2f(screen_.loc("u_screenSize"), static_cast<float>(frame_.width), static_cast<float>(frame_.height));
  glUniform1i(screen_.loc("u_texture"), 0);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(ScreenVertex)), batch.vertices().data(), GL_STREAM_DRAW);
  for (const ScreenDrawCommand& c : batch.commands()) {
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Scissor rectangles are counted in pixels from the lower left of the frame.
      glScissor(static_cast<GLint>(std::floor(c.clip.x)), static_cast<GLint>(std::floor(c.clip.y)),
                static_cast<GLsizei>(std::ceil(c.clip.width)), static_cast<GLsizei>(std::ceil(c.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    bindTexture(0, textureFor(c.texture.get(), white_));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  haveFrame_ = true;
}

// Opens the frame first if nothing was drawn, so an empty frame is still counted and black. The
// eviction runs here, between frames, so no draw is holding a reference into the maps.
void GlDevice::endFrame() {
  beginFrame();
  frameOpen_ = false;
  if (frameNumber_ % 120 == 0) evictUnused();
}

// Stretches the frame over the window's framebuffer and closes it. It does not swap the window's
// buffers; that stays with the caller.
void GlDevice::presentToWindow(int w, int h) {
  beginFrame();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  endFrame();
}

// Copies out the frame target, and gives false before the first drawing. The target keeps its
// picture after endFrame(), until the next beginFrame() clears it.
bool GlDevice::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!frame_.fbo || !haveFrame_) return false;
  width = frame_.width;
  height = frame_.height;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL reads bottom-up; images are written top-down.
  rgba.resize(rows.size());
  std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Row 0 of the image comes from the last row read: with a height of 3, rows 0, 1, 2 take 2, 1,
  // 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
  // Blending leaves varying alpha in the target, which would make the saved image see-through in
  // places.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Frees the GPU copies that have gone unused for more than 600 frames. As endFrame() calls this
// every 120 frames, a copy goes 601 to 720 frames after its last use. A mesh or texture that is
// drawn again later is simply uploaded anew.
void GlDevice::evictUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      if (it->second.skinVbo) glDeleteBuffers(1, &it->second.skinVbo);
      // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frameNumber_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gs
