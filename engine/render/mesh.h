// Meshes built from primitives: box, sphere, capsule, cylinder, plane, ramp,
// and meshes composed of them (a weapon, a lamp post, a crate stack).
//
// Every primitive is centred on its local origin unless a part offsets it;
// sizes are in metres. Vertex colours let one material paint a composed mesh
// in several tones. Parts may name a submesh, drawn with the renderer's
// material of that index.
//
// Content: content/meshes/<name>.json, or inline in scene data:
//   "box"                                  a unit cube
//   {"shape": "capsule", "radius": 0.3, "height": 1.8}
//   {"parts": [{"shape": "box", "size": [0.1, 0.1, 0.5], "position": [0, 0, 0.2],
//               "rotation": [0, 0, 0], "color": [0.2, 0.2, 0.2], "submesh": 0}, ...]}
// Shapes and their keys: box size[3]; sphere radius, segments; capsule radius,
// height (total, along y), segments; cylinder radius, height, segments; plane
// size[2] (x by z, facing up); ramp size[3] (rises along +z from 0 to size.y).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool contains(Vec3 p) const;
  void encapsulate(Vec3 p);
  // The box around this one after a transform.
  Bounds transformed(const Mat4& m) const;
  static Bounds fromMinMax(Vec3 lo, Vec3 hi);
};

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;  // multiplied with the material colour
};

// Up to two bones move a vertex of a skinned mesh (the two either side of
// a joint), by weights that sum to 1 (indices into the skin's bone palette;
// an unused slot weighs 0). Two, not four: the software renderer skins
// every vertex on one thread, and a body's joints never need more.
inline constexpr int kBonesPerVertex = 2;
struct BoneWeights {
  std::uint8_t bones[kBonesPerVertex] = {0, 0};
  float weights[kBonesPerVertex] = {1, 0};
};

struct Submesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh final : public Object {
 public:
  explicit Mesh(std::string name = "");
  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Submesh>& submeshes() const { return submeshes_; }
  const Bounds& bounds() const { return bounds_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  std::uint64_t revision() const { return revision_; }

  // A skinned mesh's weights, one per vertex (empty for a rigid mesh).
  const std::vector<BoneWeights>& boneWeights() const { return boneWeights_; }
  bool skinned() const { return !boneWeights_.empty(); }
  // False (and nothing changed) unless there is one entry per vertex.
  bool setBoneWeights(std::vector<BoneWeights> weights);

  // Appends another mesh placed by `placement`, tinted, into a submesh
  // (created as needed); normals follow the placement's rotation.
  void append(const Mesh& part, const Mat4& placement, Color tint = Color::white(), int submesh = 0);
  // Paints every vertex one colour (a stain fading out).
  void setColors(Color c);
  // Appends raw triangles (indices relative to the first new vertex).
  void addTriangles(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, int submesh = 0);

  // Primitives (see the file comment for their shapes).
  static std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16);
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static std::shared_ptr<Mesh> plane(Vec2 size = {10, 10});
  static std::shared_ptr<Mesh> ramp(Vec3 size = {1, 1, 2});

  // Shared mesh by content name or primitive name ("box", "sphere" ...), cached.
  static std::shared_ptr<Mesh> find(const std::string& name, std::string* error = nullptr);
  static std::shared_ptr<Mesh> fromJson(const Json& j, const std::string& name, std::string* error);

 private:
  void recomputeBounds();
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Submesh> submeshes_;
  std::vector<BoneWeights> boneWeights_;
  Bounds bounds_;
  std::uint64_t revision_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Puts every triangle into the outward winding (clockwise seen from
// outside), judged by its vertices' normals; for meshes built by hand.
void orientOutward(const std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);

template <>
struct FieldCodec<MeshPtr> {
  static std::string decode(const Json& j, MeshPtr& v, LoadContext& ctx);
  static Json encode(const MeshPtr& m) { return m ? Json(m->name()) : Json(); }
};

}  // namespace gs
