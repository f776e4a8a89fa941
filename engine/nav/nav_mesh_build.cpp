// Navigation mesh build with Recast, one tile at a time, and the cache file
// format (see nav_mesh_build.h).
#include "engine/nav/nav_mesh_build.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gs::nav_detail {

// Turns static triangles into a tiled Detour mesh and converts that mesh to and from a checksummed
// byte string. Builder flattens the geometry once, then runs the Recast stages for one tile at a
// time, and buildNavMesh adds each finished tile to the mesh. hashOf identifies the inputs;
// serialise stores that hash and deserialise refuses bytes carrying another one. Failures come
// back as null with a reason in the error string, and a mesh is released through Detour's own free
// function, as it comes from Detour's allocator.
void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

namespace {

// Raise this when the byte layout changes, and also when a fixed number in Builder::config
// changes: those constants are not hashed, so old caches would otherwise still match. It is both
// mixed into the hash and stored in the file.
constexpr std::uint32_t kCacheVersion = 1;
// Query filters accept a polygon when its flags share a bit with their include mask, so a polygon
// with no flag set would never be found.
constexpr unsigned short kWalkableFlag = 1;

// Folds bytes into a running FNV-1a hash, xor first and multiply second. The state is passed by
// reference, so the order of calls is part of the result.
void mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// Hashes the bytes as they lie in memory, so it suits only types without padding, whose stray
// bytes could differ between equal values.
template <class T>
void mixValue(std::uint64_t& h, const T& v) {
  mix(h, &v, sizeof v);
}

// Recast's working buffers of one tile, freed together.
struct TileWork {
  // The pointers start null because buildTile can return after any stage; the destructor then runs
  // with the later buffers never allocated, and Recast's free functions accept null.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileWork() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Smallest power of two not below v: 300 gives 512, 512 stays 512, and 1 or less gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Position of the highest set bit for v of at least 1: 512 gives 9, and 300 would give 8, which is
// why the caller rounds up first.
int log2Of(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Holds what the tiles of one build share. The geometry and settings are references, so both must
// outlive the builder.
struct Builder {
  const Geometry& geo;
  const NavMeshBuildSettings& s;
  rcContext ctx{false};
  std::vector<float> verts;
  // One entry per triangle, in index order, so entry t describes the indices from t * 3 on. They
  // let each tile pick its triangles without touching the vertices again.
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
  float bmin[3], bmax[3];

  Builder(const Geometry& g, const NavMeshBuildSettings& settings) : geo(g), s(settings) {
    verts.reserve(g.vertices.size() * 3);
    for (Vec3 v : g.vertices) {
      verts.push_back(v.x);
      verts.push_back(v.y);
      verts.push_back(v.z);
    }
    // Reads the first vertex unconditionally, so the geometry must not be empty; buildNavMesh
    // turns that case away before it makes a Builder.
    rcCalcBounds(verts.data(), static_cast<int>(g.vertices.size()), bmin, bmax);
    int ntris = static_cast<int>(g.indices.size() / 3);
    for (int t = 0; t < ntris; ++t) {
      // Starting from an inverted, infinite box makes the first corner set all four limits.
      float lx = kInfinity, hx = -kInfinity, lz = kInfinity, hz = -kInfinity;
      for (int k = 0; k < 3; ++k) {
        Vec3 v = g.vertices[g.indices[t * 3 + k]];
        lx = std::min(lx, v.x);
        hx = std::max(hx, v.x);
        lz = std::min(lz, v.z);
        hz = std::max(hz, v.z);
      }
      triMinX.push_back(lx);
      triMaxX.push_back(hx);
      triMinZ.push_back(lz);
      triMaxZ.push_back(hz);
    }
  }

  rcConfig config() const {
    // Recast counts in cells and the settings are in metres. Height and radius round up and climb
    // rounds down, so rounding never grants the agent more room or reach than was asked for.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    // With radius 0.5 and cells of 0.2 this is 2.5 rounded up, so 3 cells.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become a number of cells by dividing by the area of one cell.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Wide enough for the erosion by the agent radius, plus three cells of slack. A radius of 3
    // cells gives a border of 6, and a 64-cell tile is then rasterised at 64 + 2 * 6 = 76 cells a
    // side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
  }

  // One tile's Detour data, or null when the tile has nothing to walk on.
  unsigned char* buildTile(int tx, int ty, int& dataSize) {
    // Tiles are laid out from the geometry's lower corner and span its full height. With 64 cells
    // of 0.2 a tile is 12.8 m wide, so tile 2 begins 25.6 m from that corner.
    rcConfig cfg = config();
    const float tileWorld = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = bmin[0] + tx * tileWorld;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + ty * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // The border lets the tile see the walls just outside it.
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    // The bounds must grow by the same border that config added to width and height, or the cells
    // would no longer fit the box.
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;

    std::vector<int> tris;
    for (std::size_t t = 0; t < triMinX.size(); ++t) {
      // A box test in the ground plane only. It may keep a triangle that merely passes near the
      // tile, which costs time but does no harm, as rasterising clips it.
      if (triMaxX[t] < cfg.bmin[0] || triMinX[t] > cfg.bmax[0] || triMaxZ[t] < cfg.bmin[2] ||
          triMinZ[t] > cfg.bmax[2])
        continue;
      // The copied indices still point into the full vertex list, so the whole of verts goes to
      // Recast below.
      tris.insert(tris.end(), geo.indices.begin() + t * 3, geo.indices.begin() + t * 3 + 3);
    }
    if (tris.empty()) return nullptr;
    const int ntris = static_cast<int>(tris.size() / 3);
    const int nverts = static_cast<int>(geo.vertices.size());

    TileWork w;
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return nullptr;
    // Zero is Recast's unwalkable area, and the marking call only raises triangles that are flat
    // enough. Steep ones stay at zero but are still rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *w.solid,
                              cfg.walkableClimb))
      return nullptr;
    // Runs first because it can make spans walkable, while the two filters after it only take
    // walkability away, at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    w.chf = rcAllocCompactHeightfield();
    if (!w.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
      return nullptr;
    // Shrinks the floor by the agent's radius, so that paths may treat the agent as a point. It
    // has to come before the distance field and the regions, which are built from the area that
    // remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *w.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    w.cset = rcAllocContourSet();
    if (!w.cset || !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
      return nullptr;
    // Nothing walkable survived, for instance because the floor was narrower than the agent. The
    // tile is left out, which is not an error for the whole mesh.
    if (w.cset->nconts == 0) return nullptr;
    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh)) return nullptr;
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.dmesh))
      return nullptr;
    if (w.pmesh->npolys == 0) return nullptr;
    for (int i = 0; i < w.pmesh->npolys; ++i) {
      // Every walkable polygon is area 0 ("Walkable").
      if (w.pmesh->areas[i] == RC_WALKABLE_AREA) w.pmesh->areas[i] = 0;
      w.pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = w.pmesh->verts;
    params.vertCount = w.pmesh->nverts;
    params.polys = w.pmesh->polys;
    params.polyAreas = w.pmesh->areas;
    params.polyFlags = w.pmesh->flags;
    params.polyCount = w.pmesh->npolys;
    params.nvp = w.pmesh->nvp;
    params.detailMeshes = w.dmesh->meshes;
    params.detailVerts = w.dmesh->verts;
    params.detailVertsCount = w.dmesh->nverts;
    params.detailTris = w.dmesh->tris;
    params.detailTriCount = w.dmesh->ntris;
    // These three are in metres again, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, whose bounds still include the border; Recast
    // removes it while making the contours.
    rcVcopy(params.bmin, w.pmesh->bmin);
    rcVcopy(params.bmax, w.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // On success the buffer belongs to the caller, who passes it on to the mesh or releases it
    // with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
    return data;
  }
};

}  // namespace

std::uint64_t hashOf(const Geometry& geometry, const NavMeshBuildSettings& settings) {
  std::uint64_t h = 14695981039346656037ull;
  // Each build setting has to be mixed in here. One left out could change without changing the
  // hash, and a stale cache would be accepted.
  mixValue(h, kCacheVersion);
  mixValue(h, settings.agentRadius);
  mixValue(h, settings.agentHeight);
  mixValue(h, settings.agentMaxClimb);
  mixValue(h, settings.agentMaxSlope);
  mixValue(h, settings.cellSize);
  mixValue(h, settings.cellHeight);
  mixValue(h, settings.tileSize);
  mixValue(h, settings.minRegionArea);
  mixValue(h, settings.layerMask);
  // The vertex and index order counts too, so the same scene visited in another order hashes
  // differently and is built again.
  mix(h, geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
  mix(h, geometry.indices.data(), geometry.indices.size() * sizeof(int));
  return h;
}

NavMeshPtr buildNavMesh(const Geometry& geometry, const NavMeshBuildSettings& settings, std::string& error) {
  if (geometry.indices.size() < 3) {
    error = "the scene has no static geometry to walk on";
    return nullptr;
  }
  Builder b(geometry, settings);
  const float tileWorld = settings.tileSize * settings.cellSize;
  const int tilesX = std::max(1, static_cast<int>(std::ceil((b.bmax[0] - b.bmin[0]) / tileWorld)));
  const int tilesY = std::max(1, static_cast<int>(std::ceil((b.bmax[2] - b.bmin[2]) / tileWorld)));
  // Tile and polygon numbers share the bits of one reference. A 20 by 15 grid has 300 tiles,
  // rounded up to 512, so 9 bits.
  const int tileBits = std::min(log2Of(nextPow2(tilesX * tilesY)), 14);
  if (tileBits >= 14 && tilesX * tilesY > (1 << 14)) {
    error = "the level is too large for the navigation mesh; raise tileSize or cellSize";
    return nullptr;
  }
  dtNavMeshParams params{};
  rcVcopy(params.orig, b.bmin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  // Splits 22 bits between the two: 9 tile bits leave 13, that is 8192 polygons per tile. Detour
  // keeps the rest of a 32-bit reference for the salt that exposes stale references, and its init
  // refuses fewer than 10 bits there.
  params.maxPolys = 1 << (22 - tileBits);
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "Detour could not set up the mesh";
    return nullptr;
  }
  int tiles = 0;
  for (int ty = 0; ty < tilesY; ++ty)
    for (int tx = 0; tx < tilesX; ++tx) {
      int size = 0;
      unsigned char* data = b.buildTile(tx, ty, size);
      if (!data) continue;
      // With DT_TILE_FREE_DATA the mesh owns the buffer once the call succeeds. After a failure it
      // is still ours to free, and the build goes on without that tile.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        continue;
      }
      ++tiles;
    }
  if (tiles == 0) {
    error = "no walkable surface was found in the static geometry";
    return nullptr;
  }
  return mesh;
}

namespace {

template <class T>
void put(std::string& out, const T& v) {
  // Raw memory in the machine's own byte order and layout, which get copies back the same way.
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool get(const std::string& in, std::size_t& at, T& v) {
  // On a short input neither the value nor the read position is changed, so a chain of calls can
  // stop at the first failure.
  if (at + sizeof v > in.size()) return false;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

const char kMagic[4] = {'G', 'S', 'N', 'M'};

}  // namespace

std::string serialise(const dtNavMesh& mesh, std::uint64_t hash) {
  std::string out(kMagic, 4);
  put(out, kCacheVersion);
  put(out, hash);
  put(out, *mesh.getParams());
  std::uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    // A slot without a header is empty. The second loop must skip by exactly the same test, or the
    // count would disagree with the tiles that follow.
    if (t && t->header && t->dataSize > 0) ++count;
  }
  put(out, count);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    put(out, static_cast<std::uint32_t>(t->dataSize));
    out.append(reinterpret_cast<const char*>(t->data), t->dataSize);
  }
  // A checksum of all the above: Detour trusts tile data, so a damaged file
  // must be turned away before any tile reaches it.
  std::uint64_t sum = 14695981039346656037ull;
  mix(sum, out.data(), out.size());
  put(out, sum);
  return out;
}

NavMeshPtr deserialise(const std::string& whole, std::uint64_t hash, std::string& error) {
  std::uint64_t sum = 14695981039346656037ull, storedSum = 0;
  // Must come first: the subtraction below would wrap around for anything shorter than the
  // checksum.
  if (whole.size() < sizeof storedSum) {
    error = "it is cut short";
    return nullptr;
  }
  const std::string bytes = whole.substr(0, whole.size() - sizeof storedSum);
  mix(sum, bytes.data(), bytes.size());
  std::memcpy(&storedSum, whole.data() + bytes.size(), sizeof storedSum);
  if (sum != storedSum) {
    error = "its checksum does not match (the file is damaged)";
    return nullptr;
  }
  // Reading starts behind the four magic bytes; the length test in the condition below runs before
  // they are compared.
  std::size_t at = 4;
  std::uint32_t version = 0, count = 0;
  std::uint64_t storedHash = 0;
  dtNavMeshParams params{};
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0 || !get(bytes, at, version) ||
      !get(bytes, at, storedHash) || !get(bytes, at, params) || !get(bytes, at, count)) {
    error = "it is not a navigation mesh cache";
    return nullptr;
  }
  // Tested before the mesh is set up, so that parameters of another version or another scene are
  // not used at all.
  if (version != kCacheVersion || storedHash != hash) {
    error = "it was made from other geometry or settings";
    return nullptr;
  }
  // Bounds the table Detour is about to allocate, to the same 2^14 tiles the builder can produce.
  if (params.maxTiles <= 0 || params.maxTiles > (1 << 14) || count > static_cast<std::uint32_t>(params.maxTiles)) {
    error = "its tile table is damaged";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "its mesh parameters are damaged";
    return nullptr;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    // A tile has to hold at least its header and must end inside the bytes. The position moves on
    // only after both hold.
    if (!get(bytes, at, size) || size < sizeof(dtMeshHeader) || at + size > bytes.size()) {
      error = "it is cut short";
      return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(data, bytes.data() + at, size);
    at += size;
    // Same ownership rule as in the build, but here one bad tile rejects the whole cache, so that
    // the caller builds afresh instead of running with a hole in the mesh.
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      error = "a tile is damaged";
      return nullptr;
    }
  }
  // Leftover bytes mean that the count and the contents disagree.
  if (at != bytes.size()) {
    error = "it has trailing bytes";
    return nullptr;
  }
  return mesh;
}

}  // namespace gs::nav_detail
