// Mesh building: primitives, composition, bounds, content loading.
//
// Triangles are wound clockwise as seen from outside (the face normal by
// cross(b - a, c - a) points out of the surface in the game's left-handed
// frame); the builders enforce it so every primitive culls alike.
#include "engine/render/mesh.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {

// Turns shape descriptions into triangle meshes. A primitive collects vertices and indices in a
// Builder, whose finish fixes the winding and hands them to Mesh::addTriangles, the step that
// updates submeshes, bounds and revision for primitives and composed meshes alike. JSON
// descriptions are checked first, then built as one primitive or as parts merged through append.
// Named meshes stay in a cache under g_mutex for good, while inline descriptions share a mesh
// through weak pointers. Failures come back as a null mesh with the reason in the error string.
struct Builder {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
    v.push_back({p, n, uv, Color::white()});
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  // A flat quad from four corners in order around it.
  void face(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Vec2 uvSize) {
    // Every face gets four vertices of its own, so neighbouring faces can meet at an edge with
    // different normals and stay flat. The corners may run either way round, since finish corrects
    // the winding from n.
    std::uint32_t a = add(p0, n, {0, 0}), b = add(p1, n, {uvSize.x, 0}), c = add(p2, n, {uvSize.x, uvSize.y}),
                  d = add(p3, n, {0, uvSize.y});
    quad(a, b, c, d);
  }
  std::shared_ptr<Mesh> finish(const std::string& name) {
    // Must run before addTriangles, which copies the indices as they are.
    orientOutward(v, idx);
    auto m = std::make_shared<Mesh>(name);
    m->addTriangles(v, idx, 0);
    return m;
  }
};

// Texture coordinates run one unit per two metres, so tiled textures keep
// their scale on walls of any size.
constexpr float kUvPerMetre = 0.5f;

// A ring-swept surface (sphere, capsule) of latitude rows.
void sweep(Builder& b, const std::vector<std::pair<float, float>>& rows, const std::vector<Vec3>& normals, int segments) {
  // rows: (radius, y) per latitude; normals: (radial scale, y) as a direction per row
  std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
  // The seam column is stored twice, at the same position but with u = 0 and u = 1, so the texture
  // does not run backwards across the last segment. 16 segments give 17 columns.
  int cols = segments + 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      float ca = std::cos(a), sa = std::sin(a);
      Vec3 p{rows[r].first * ca, rows[r].second, rows[r].first * sa};
      Vec3 n = Vec3{normals[r].x * ca, normals[r].y, normals[r].x * sa}.normalized();
      // v runs from 0 at the first row to 1 at the last, so at least two rows are needed for the
      // division.
      b.add(p, n, {static_cast<float>(s) / segments, static_cast<float>(r) / (rows.size() - 1)});
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // base lets the sweep start after vertices already in the builder. With 17 columns, row 1
      // and column 2 is vertex base + 19, and the one above it in the next row is base + 36.
      std::uint32_t i0 = base + static_cast<std::uint32_t>(r * cols + s);
      std::uint32_t i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i0 + cols;
      b.quad(i0, i1, i2, i3);
    }
}

// Guards cache(); find holds it for the whole lookup and load.
std::mutex g_mutex;
std::map<std::string, MeshPtr>& cache() {
  static std::map<std::string, MeshPtr> c;
  return c;
}

// A missing key and a value that is not a number both give the fallback.
float numberOr(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

// Compares each triangle's geometric normal with the sum of its vertex normals and swaps two
// corners when they point apart. Zero-area triangles, such as those at a sphere's poles, give a
// dot product near 0 and are harmless either way round. The normals must therefore be set before
// this runs.
void orientOutward(const std::vector<Vertex>& v, std::vector<std::uint32_t>& idx) {
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    Vec3 face = cross(b.position - a.position, c.position - a.position);
    Vec3 n = a.normal + b.normal + c.normal;
    if (dot(face, n) < 0) std::swap(idx[i + 1], idx[i + 2]);
  }
}

// Points exactly on a face count as inside.
bool Bounds::contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Only ever grows the box. To start from a set of points, seed it with the first point rather than
// a default box, as recomputeBounds does with lo and hi.
void Bounds::encapsulate(Vec3 p) { *this = fromMinMax(gs::min(min(), p), gs::max(max(), p)); }

// Expects lo <= hi on each axis; otherwise the extents turn negative and contains fails for every
// point. (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and extents (1, 2, 3).
Bounds Bounds::fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds Bounds::transformed(const Mat4& m) const {
  Vec3 c = m.transformPoint(center);
  // Each new half size sums the absolute share of the three old axes, which gives the same box as
  // transforming all eight corners. A cube with extents of 1 turned 45 degrees about y gets x and
  // z extents of about 1.414 and keeps y at 1. The result encloses the turned box, so repeated
  // transforms can only loosen it.
  Vec3 e{std::fabs(m.m[0][0]) * extents.x + std::fabs(m.m[1][0]) * extents.y + std::fabs(m.m[2][0]) * extents.z,
         std::fabs(m.m[0][1]) * extents.x + std::fabs(m.m[1][1]) * extents.y + std::fabs(m.m[2][1]) * extents.z,
         std::fabs(m.m[0][2]) * extents.x + std::fabs(m.m[1][2]) * extents.y + std::fabs(m.m[2][2]) * extents.z};
  return {c, e};
}

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

void Mesh::addTriangles(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, int submesh) {
  if (submesh < 0) submesh = 0;
  // New vertices have no weights: the mesh is rigid until they are set again.
  boneWeights_.clear();
  // Taken before the insert, so it is the position of the first new vertex; the incoming indices
  // count from there.
  std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Submeshes stay contiguous in the index list: insert at the end of ours.
  if (static_cast<int>(submeshes_.size()) <= submesh) {
    // Submeshes skipped over are created empty, so a mesh whose only part names submesh 2 still
    // has three entries and material indices keep their meaning.
    std::uint32_t end = static_cast<std::uint32_t>(indices_.size());
    while (static_cast<int>(submeshes_.size()) <= submesh) submeshes_.push_back({end, 0});
  }
  Submesh& target = submeshes_[submesh];
  std::uint32_t at = target.firstIndex + target.indexCount;
  std::vector<std::uint32_t> shifted;
  shifted.reserve(indices.size());
  for (std::uint32_t i : indices) shifted.push_back(i + base);
  // Inserting in the middle moves the later submeshes, so their firstIndex grows by the same
  // amount. With 6 indices in submesh 0 and 3 in submesh 1, adding 3 to submesh 0 inserts at 6 and
  // moves submesh 1 from 6 to 9.
  indices_.insert(indices_.begin() + at, shifted.begin(), shifted.end());
  target.indexCount += static_cast<std::uint32_t>(shifted.size());
  for (std::size_t s = submesh + 1; s < submeshes_.size(); ++s)
    submeshes_[s].firstIndex += static_cast<std::uint32_t>(shifted.size());
  recomputeBounds();
  ++revision_;
}

// Replaces the colours, including the tints that append multiplied in.
void Mesh::setColors(Color c) {
  for (Vertex& v : vertices_) v.color = c;
  ++revision_;
}

// Call it after the last addTriangles or append, since both drop the weights.
bool Mesh::setBoneWeights(std::vector<BoneWeights> weights) {
  if (weights.size() != vertices_.size()) return false;
  boneWeights_ = std::move(weights);
  ++revision_;
  return true;
}

// Works on copies of the part's data, so the part stays unchanged and can be placed many times.
// All of the part's submeshes end up in the one submesh given here.
void Mesh::append(const Mesh& part, const Mat4& placement, Color tint, int submesh) {
  std::vector<Vertex> vs = part.vertices_;
  for (Vertex& v : vs) {
    v.position = placement.transformPoint(v.position);
    v.normal = placement.transformVector(v.normal).normalized();
    // The tint multiplies the part's own colour; primitives are built white, so they take on the
    // tint itself.
    v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
  }
  std::vector<std::uint32_t> idx = part.indices_;
  // A mirroring placement flips the winding; put it back.
  orientOutward(vs, idx);
  addTriangles(vs, idx, submesh);
}

// Covers all vertices, whether or not a triangle uses them. An empty mesh gets default bounds,
// since there is no first vertex to start from.
void Mesh::recomputeBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices_[0].position, hi = lo;
  for (const Vertex& v : vertices_) {
    lo = min(lo, v.position);
    hi = max(hi, v.position);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

MeshPtr Mesh::box(Vec3 s) {
  Builder b;
  Vec3 h = s * 0.5f;
  // Each face is scaled by its own two side lengths: a wall 4 m wide and 3 m high runs u to 2 and
  // v to 1.5 on its z faces.
  Vec2 uvX{s.z * kUvPerMetre, s.y * kUvPerMetre}, uvY{s.x * kUvPerMetre, s.z * kUvPerMetre},
      uvZ{s.x * kUvPerMetre, s.y * kUvPerMetre};
  b.face({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0}, uvX);
  b.face({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0}, uvX);
  b.face({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0}, uvY);
  b.face({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0}, uvY);
  b.face({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1}, uvZ);
  b.face({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1}, uvZ);
  return b.finish("box");
}

// Latitude rows run from the bottom pole to the top. 16 segments give 8 rings, so 9 rows, with row
// 4 on the equator. The minimum of 4 segments leaves at least 2 rings, and so a row between the
// poles.
MeshPtr Mesh::sphere(float radius, int segments) {
  segments = std::max(segments, 4);
  Builder b;
  int rings = segments / 2;
  std::vector<std::pair<float, float>> rows;
  std::vector<Vec3> normals;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings - kPi / 2;
    rows.emplace_back(radius * std::cos(phi), radius * std::sin(phi));
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  sweep(b, rows, normals, segments);
  return b.finish("sphere");
}

MeshPtr Mesh::capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  // Keeps half at 0 or more, so the caps never pass through each other. A height of exactly two
  // radii gives a sphere.
  height = std::max(height, 2 * radius);
  Builder b;
  // Distance from the middle to each cap's centre. Radius 0.3 and height 1.8 give 0.6, so the
  // surface spans y from -0.9 to 0.9.
  float half = height * 0.5f - radius;
  int rings = std::max(segments / 4, 2);
  std::vector<std::pair<float, float>> rows;
  std::vector<Vec3> normals;
  for (int r = 0; r <= rings; ++r) {  // lower cap, bottom up
    float phi = -kPi / 2 + kPi / 2 * r / rings;
    rows.emplace_back(radius * std::cos(phi), -half + radius * std::sin(phi));
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  // Starts on the equator, where the lower cap ended. The two equator rows sit at -half and +half,
  // and the band that sweep stretches between them is the straight side.
  for (int r = 0; r <= rings; ++r) {  // upper cap
    float phi = kPi / 2 * r / rings;
    rows.emplace_back(radius * std::cos(phi), half + radius * std::sin(phi));
    normals.push_back({std::cos(phi), std::sin(phi), 0});
  }
  sweep(b, rows, normals, segments);
  return b.finish("capsule");
}

MeshPtr Mesh::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  // Both rows have a purely radial normal, so the side is shaded round but stays straight along y.
  sweep(b, {{radius, -h}, {radius, h}}, {{1, 0, 0}, {1, 0, 0}}, segments);
  for (int side = -1; side <= 1; side += 2) {
    Vec3 n{0, static_cast<float>(side), 0};
    // The caps have their own rim vertices, because their normals point along y and the side's
    // point outward. Each cap is a fan around this centre.
    std::uint32_t centre = b.add({0, h * side, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      b.add({radius * std::cos(a), h * side, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The same corner order faces up on one cap and down on the other; finish turns the wrong one
    // round.
    for (int s = 0; s < segments; ++s) b.tri(centre, first + s, first + s + 1);
  }
  return b.finish("cylinder");
}

// size.y is the extent along z. There is a single face, pointing up.
MeshPtr Mesh::plane(Vec2 size) {
  Builder b;
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  b.face({-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}, {0, 1, 0},
         {size.x * kUvPerMetre, size.y * kUvPerMetre});
  return b.finish("plane");
}

MeshPtr Mesh::ramp(Vec3 s) {
  Builder b;
  Vec3 h = s * 0.5f;
  // Bottom, the tall back at +z, the slope and the two triangular sides.
  b.face({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0},
         {s.x * kUvPerMetre, s.z * kUvPerMetre});
  b.face({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1},
         {s.x * kUvPerMetre, s.y * kUvPerMetre});
  // Perpendicular to the slope's direction (0, s.y, s.z), because the dot product s.y * s.z - s.z
  // * s.y is 0. The default size (1, 1, 2) gives (0, 2, -1) before normalizing.
  Vec3 slope = Vec3{0, s.z, -s.y}.normalized();
  // The texture follows the length of the incline rather than its footprint, so it is not
  // stretched: sides of 1 and 2 give about 2.236 m.
  float slopeLength = std::sqrt(s.y * s.y + s.z * s.z);
  b.face({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slope,
         {s.x * kUvPerMetre, slopeLength * kUvPerMetre});
  for (int side = -1; side <= 1; side += 2) {
    Vec3 n{static_cast<float>(side), 0, 0};
    float x = h.x * side;
    std::uint32_t a = b.add({x, -h.y, -h.z}, n, {0, 0}), c = b.add({x, -h.y, h.z}, n, {s.z * kUvPerMetre, 0}),
                  d = b.add({x, h.y, h.z}, n, {s.z * kUvPerMetre, s.y * kUvPerMetre});
    b.tri(a, c, d);
  }
  return b.finish("ramp");
}

namespace {

// Returns an empty string for success. A missing key counts as success and leaves out at the
// caller's default.
std::string vec3Of(const Json& j, const char* key, Vec3& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return "";
  std::string err = FieldCodec<Vec3>::decode(*it, out, ctx);
  return err.empty() ? "" : std::string("\"") + key + "\": " + err;
}

MeshPtr primitiveFromJson(const Json& j, std::string* error) {
  ContentContext ctx("mesh");
  std::string shape = j.value("shape", "");
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return MeshPtr();
  };
  // Misspelt keys are refused instead of being ignored. The placement keys are listed because
  // fromJson passes each part here whole and reads those keys itself.
  static const char* known[] = {"shape", "size", "radius", "height", "segments", "position", "rotation", "scale", "color", "submesh"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) == std::end(known))
      return fail("unknown key \"" + it.key() + "\" in a mesh part");
  int segments = static_cast<int>(numberOr(j, "segments", 16));
  // The fraction is cut off before this test, so 2.9 fails as 2. Sphere and capsule raise 3 to
  // their own minimum of 4.
  if (segments < 3 || segments > 128) return fail("\"segments\" must be within 3..128");
  float radius = numberOr(j, "radius", 0.5f), height = numberOr(j, "height", 2.0f);
  // Tested before the shape is looked at, so it holds for shapes that use neither value.
  if (radius <= 0 || height <= 0) return fail("\"radius\" and \"height\" must be above 0");
  if (shape == "box" || shape == "ramp") {
    Vec3 size{1, 1, 1};
    if (std::string e = vec3Of(j, "size", size, ctx); !e.empty()) return fail(e);
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return fail("\"size\" must be above 0 on every axis");
    return shape == "box" ? Mesh::box(size) : Mesh::ramp(size);
  }
  if (shape == "sphere") return Mesh::sphere(radius, segments);
  if (shape == "capsule") return Mesh::capsule(radius, height, segments);
  if (shape == "cylinder") return Mesh::cylinder(radius, height, segments);
  if (shape == "plane") {
    Vec2 size{10, 10};
    if (auto it = j.find("size"); it != j.end()) {
      std::string e = FieldCodec<Vec2>::decode(*it, size, ctx);
      if (!e.empty()) return fail("\"size\": " + e);
    }
    return Mesh::plane(size);
  }
  return fail("unknown shape \"" + shape + "\" (box, sphere, capsule, cylinder, plane, ramp)");
}

MeshPtr primitiveByName(const std::string& name) {
  if (name == "box" || name == "cube") return Mesh::box();
  if (name == "sphere") return Mesh::sphere();
  if (name == "capsule") return Mesh::capsule();
  if (name == "cylinder") return Mesh::cylinder();
  if (name == "plane") return Mesh::plane();
  if (name == "ramp") return Mesh::ramp();
  return nullptr;
}

}  // namespace

// A string gives the shared mesh from find; an object always builds a new one, named by the
// caller. One bad part rejects the whole mesh.
MeshPtr Mesh::fromJson(const Json& j, const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return MeshPtr();
  };
  if (j.is_string()) {
    MeshPtr m = find(j.get<std::string>(), error);
    return m;
  }
  if (!j.is_object()) return fail("expected a mesh name or description, got " + jsonKind(j));
  if (!j.contains("parts")) {
    MeshPtr m = primitiveFromJson(j, error);
    if (m) m->name_ = name;
    return m;
  }
  const Json& parts = j["parts"];
  if (!parts.is_array() || parts.empty()) return fail("\"parts\" must be a list of mesh parts");
  auto out = std::make_shared<Mesh>(name);
  ContentContext ctx(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Json& p = parts[i];
    std::string err;
    if (!p.is_object()) return fail("part " + std::to_string(i) + ": expected an object");
    MeshPtr prim = primitiveFromJson(p, &err);
    if (!prim) return fail("part " + std::to_string(i) + ": " + err);
    Vec3 pos, scale{1, 1, 1};
    Quat rot;
    Color tint = Color::white();
    if (std::string e = vec3Of(p, "position", pos, ctx); !e.empty()) return fail("part " + std::to_string(i) + ": " + e);
    if (std::string e = vec3Of(p, "scale", scale, ctx); !e.empty()) return fail("part " + std::to_string(i) + ": " + e);
    if (auto it = p.find("rotation"); it != p.end()) {
      std::string e = FieldCodec<Quat>::decode(*it, rot, ctx);
      if (!e.empty()) return fail("part " + std::to_string(i) + ": \"rotation\": " + e);
    }
    if (auto it = p.find("color"); it != p.end()) {
      std::string e = FieldCodec<Color>::decode(*it, tint, ctx);
      if (!e.empty()) return fail("part " + std::to_string(i) + ": \"color\": " + e);
    }
    int submesh = 0;
    if (auto it = p.find("submesh"); it != p.end()) {
      // The type is tested first, so that the range is only read from a whole number.
      if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 15)
        return fail("part " + std::to_string(i) + ": \"submesh\" must be a whole number within 0..15");
      submesh = it->get<int>();
    }
    out->append(*prim, Mat4::trs(pos, rot, scale), tint, submesh);
  }
  return out;
}

// The lock is held while loading, so two threads asking for the same name get one mesh. Primitive
// names are tried before files. Failures are not cached, so a later call reads the file again.
MeshPtr Mesh::find(const std::string& name, std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = cache().find(name);
  if (it != cache().end()) return it->second;
  MeshPtr m = primitiveByName(name);
  if (!m) {
    // Must come before the name is put into a path.
    if (!isPlainName(name)) {
      if (error) *error = "\"" + name + "\" is not a mesh name (plain names only)";
      return nullptr;
    }
    std::string path = contentPath("meshes/" + name + ".json");
    if (!fileExists(path)) {
      if (error) *error = "no mesh \"" + name + "\" (not a primitive, and content/meshes/" + name + ".json is missing)";
      return nullptr;
    }
    Json j;
    std::string err = readJsonFile(path, j);
    // fromJson would pass a string back to find, which would lock g_mutex a second time on this
    // thread. Parts are primitives only and never reach find.
    if (err.empty() && j.is_string()) err = path + ": a mesh file must describe a shape or parts, not name another mesh";
    if (err.empty() && !(m = fromJson(j, name, &err))) err = path + ": " + err;
    if (!m) {
      if (error) *error = err;
      return nullptr;
    }
  }
  // Stored under the name asked for, so "box" and "cube" are two separate meshes.
  cache()[name] = m;
  return m;
}

namespace {

// Scene data describes a crate or a lamp post inline, in a template that
// the town places hundreds of times: every renderer with the same
// description shares one mesh, so the renderer draws them all in one
// instanced call. Kept while some renderer uses it.
MeshPtr sharedInlineMesh(const Json& j, const std::string& file, std::string* error) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::weak_ptr<Mesh>> meshes;
  // Sharing depends on identical text: 1 and 1.0 dump differently and give two meshes.
  std::string key = j.dump();
  {
    std::lock_guard<std::mutex> lock(mutex);
    // An entry whose mesh has gone fails to lock; the mesh is then rebuilt and the entry replaced
    // below.
    if (auto it = meshes.find(key); it != meshes.end())
      if (MeshPtr m = it->second.lock()) return m;
  }
  // Built without the lock, so other descriptions can be looked up meanwhile. The mesh takes the
  // name of the file that first asked for it.
  MeshPtr m = Mesh::fromJson(j, file, error);
  if (!m) return m;
  std::lock_guard<std::mutex> lock(mutex);
  // Only expired entries go, so the map can stay above 1024 while that many meshes are in use.
  if (meshes.size() > 1024)  // forget the descriptions no renderer uses any more
    for (auto it = meshes.begin(); it != meshes.end();) it = it->second.expired() ? meshes.erase(it) : std::next(it);
  meshes[key] = m;
  return m;
}

}  // namespace

// Null clears the field, while a failed lookup or build leaves v as it was and returns the reason.
std::string FieldCodec<MeshPtr>::decode(const Json& j, MeshPtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  std::string err;
  MeshPtr m = j.is_string() ? Mesh::find(j.get<std::string>(), &err) : sharedInlineMesh(j, ctx.file(), &err);
  if (!m) return err;
  v = m;
  return "";
}

}  // namespace gs
