// libFuzzer target for the navigation-mesh cache reader. Every input gets
// the right checksum and hash, so that the reader's own checks are what is
// tried: a damaged file passes the checksum only by design, never by chance.
// A mesh the reader accepts is walked (every link, vertex and detail
// triangle Detour will follow must lie inside its tile; Detour itself is
// not built with the sanitizers, so this code reads what it would) and
// asked the questions the game asks of it.
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/nav/nav_mesh_build.h"

namespace {

using namespace gs::nav_detail;

volatile float sink;

// Reads what Detour reads of one tile, through the instrumented code here.
void walkTile(const dtNavMesh& mesh, const dtMeshTile& tile) {
  const dtMeshHeader& h = *tile.header;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = tile.polys[i];
    for (int v = 0; v < p.vertCount; ++v) sink = tile.verts[p.verts[v] * 3 + 2];
    for (unsigned int l = p.firstLink; l != DT_NULL_LINK; l = tile.links[l].next) {
      const dtMeshTile* other = nullptr;
      const dtPoly* poly = nullptr;
      if (dtStatusFailed(mesh.getTileAndPolyByRef(tile.links[l].ref, &other, &poly))) std::abort();
    }
    const dtPolyDetail& d = tile.detailMeshes[i];
    for (int t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k) {
        const unsigned char index = tile.detailTris[(d.triBase + t) * 4 + k];
        sink = index < p.vertCount ? tile.verts[p.verts[index] * 3]
                                   : tile.detailVerts[(d.vertBase + index - p.vertCount) * 3];
      }
  }
  for (int n = 0; n < h.bvNodeCount; ++n)
    if (tile.bvTree[n].i >= 0) sink = tile.polys[tile.bvTree[n].i].flags;
}

float clampCoordinate(float v) { return std::clamp(v, -1e5f, 1e5f); }

void ask(const dtNavMesh& mesh) {
  dtNavMeshQuery query;
  if (dtStatusFailed(query.init(&mesh, 512))) std::abort();
  dtQueryFilter filter;
  float points[2][3] = {};
  dtPolyRef refs[2] = {};
  int found = 0;
  for (int i = 0; i < mesh.getMaxTiles() && found < 2; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    walkTile(mesh, *tile);
    float centre[3], extents[3];
    for (int a = 0; a < 3; ++a) {
      centre[a] = clampCoordinate(tile->header->bmin[a] * 0.5f + tile->header->bmax[a] * 0.5f);
      extents[a] = std::min(tile->header->bmax[a] - tile->header->bmin[a], 1e5f) * 0.5f + 1.0f;
    }
    if (dtStatusSucceed(query.findNearestPoly(centre, extents, &filter, &refs[found], points[found])) && refs[found])
      ++found;
  }
  if (found == 0) return;
  const float* from = points[0];
  const float* to = points[found - 1];
  dtPolyRef path[64];
  int count = 0;
  query.findPath(refs[0], refs[found - 1], from, to, &filter, path, &count, 64);
  if (count > 0) {
    float corners[64 * 3];
    unsigned char flags[64];
    dtPolyRef cornerRefs[64];
    int corner = 0;
    query.findStraightPath(from, to, path, count, corners, flags, cornerRefs, &corner, 64);
  }
  float t = 0, normal[3], moved[3], hit[3], height = 0, closest[3], distance = 0;
  query.raycast(refs[0], from, to, &filter, &t, normal, path, &count, 64);
  dtPolyRef visited[16];
  int visitedCount = 0;
  query.moveAlongSurface(refs[0], from, to, &filter, moved, visited, &visitedCount, 16);
  query.findDistanceToWall(refs[0], from, 5.0f, &filter, &distance, hit, normal);
  query.getPolyHeight(refs[0], from, &height);
  query.closestPointOnPoly(refs[0], to, closest, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::uint64_t hash = 0;
  if (bytes.size() >= 8 + sizeof hash) std::memcpy(&hash, bytes.data() + 8, sizeof hash);
  const std::uint64_t sum = checksumOf(bytes);
  bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  std::string error;
  NavMeshPtr mesh = deserialise(bytes, hash, error);
  if (!mesh) {
    if (error.empty()) std::abort();
    return 0;
  }
  ask(*mesh);
  return 0;
}
