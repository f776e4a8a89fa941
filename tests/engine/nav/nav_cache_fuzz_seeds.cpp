// Writes navigation-mesh caches of two small levels into the folder named
// on the command line: the cache fuzz target's starting corpus. Each seed
// is a cache file without its last eight bytes, the checksum, which the
// target puts back on every input.
#include <fstream>
#include <iostream>

#include "engine/nav/nav_mesh_build.h"

namespace {

using gs::Vec3;
using gs::nav_detail::Geometry;

// A box's outside as twelve triangles.
void addBox(Geometry& g, Vec3 centre, Vec3 size) {
  const int base = static_cast<int>(g.vertices.size());
  for (int i = 0; i < 8; ++i)
    g.vertices.push_back({centre.x + size.x * ((i & 1) ? 0.5f : -0.5f), centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                          centre.z + size.z * ((i & 4) ? 0.5f : -0.5f)});
  const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int v : f) g.indices.push_back(base + v);
}

bool write(const std::string& folder, const std::string& name, const Geometry& g,
           const gs::NavMeshBuildSettings& settings) {
  std::string error;
  auto mesh = gs::nav_detail::buildNavMesh(g, settings, error);
  if (!mesh) {
    std::cerr << name << ": " << error << "\n";
    return false;
  }
  std::string bytes = gs::nav_detail::serialise(*mesh, gs::nav_detail::hashOf(g, settings));
  bytes.resize(bytes.size() - sizeof(std::uint64_t));
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::cerr << name << ": cannot write the seed\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nav_cache_fuzz_seeds FOLDER\n";
    return 1;
  }
  Geometry floor;
  addBox(floor, {0, -0.5f, 0}, {12, 1, 12});
  // Small tiles, so that the second level has several, linked across their edges.
  gs::NavMeshBuildSettings small;
  small.tileSize = 16;
  Geometry yard = floor;
  addBox(yard, {2, 0.5f, 1}, {2, 1, 3});
  return write(argv[1], "floor.bin", floor, {}) && write(argv[1], "yard.bin", yard, small) ? 0 : 1;
}
