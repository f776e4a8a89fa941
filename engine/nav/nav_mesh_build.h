// Building the navigation mesh: the scene's static triangles in, Detour
// tiles out (Recast underneath), and the cache file that keeps the tiles
// between runs.
//
// Depends on: navigation_system.h (build settings); Recast, Detour.
#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/navigation_system.h"

namespace gs::nav_detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct Geometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

// 64-bit FNV-1a over the geometry and every build setting: equal hashes mean
// an equal mesh.
std::uint64_t hashOf(const Geometry& geometry, const NavMeshBuildSettings& settings);

// Builds the tiled mesh; null (with the reason in `error`) when there is no
// walkable surface or Recast fails.
NavMeshPtr buildNavMesh(const Geometry& geometry, const NavMeshBuildSettings& settings, std::string& error);

// Cache file: "GSNM", version, hash, mesh parameters, each tile, checksum.
std::string serialise(const dtNavMesh& mesh, std::uint64_t hash);
// Null (with the reason in `error`) when the bytes are not a cache of this
// hash, or any tile is not one our builder could have made.
NavMeshPtr deserialise(const std::string& bytes, std::uint64_t hash, std::string& error);
// The checksum that ends a cache file, over all the bytes before it.
std::uint64_t checksumOf(std::string_view bytes);

}  // namespace gs::nav_detail
