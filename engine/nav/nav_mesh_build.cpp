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

constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

constexpr float kMaxCoordinate = 1e5f;  // [Limit: metres from the world origin]
constexpr float kMinTileWidth = 1e-3f;  // [Limit: metres]

// Coordinates Detour can square and sum without reaching infinity.
bool inWorld(const float* v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!(std::abs(v[i]) <= kMaxCoordinate)) return false;
  return true;
}

// Detour takes a tile's counts and indices on trust and reads wherever they
// point, so a tile is checked against the shape our builder gives every
// tile before it reaches Detour: "" or what is wrong.
std::string checkTile(const unsigned char* data, std::size_t size, const dtNavMeshParams& params) {
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "it is not a Detour tile";
  // One layer of tiles on a grid of at most 2^14; no off-mesh links; a
  // detail mesh for every polygon.
  constexpr int kMaxCount = 1 << 20;
  const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount};
  for (int c : counts)
    if (c < 0 || c > kMaxCount) return "a count is out of range";
  if (h.x < 0 || h.y < 0 || h.x >= (1 << 14) || h.y >= (1 << 14) || h.layer != 0) return "its place is off the grid";
  if (h.polyCount < 1 || h.polyCount > params.maxPolys || h.maxLinkCount < 1 || h.offMeshConCount != 0 ||
      h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount)
    return "its counts do not fit together";
  const float walk[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
  if (!inWorld(walk, 4) || !inWorld(h.bmin, 3) || !inWorld(h.bmax, 3) || !(h.bvQuantFactor > 0))
    return "its bounds are not numbers in the world";
  // Detour turns positions in the bounds into 16-bit search-tree units.
  for (int a = 0; a < 3; ++a)
    if (!(h.bmin[a] <= h.bmax[a]) || (h.bmax[a] - h.bmin[a]) * h.bvQuantFactor > 65535.0f)
      return "its bounds are damaged";

  // The parts in Detour's order, each padded to four bytes.
  const std::size_t vertsAt = align4(sizeof(dtMeshHeader));
  const std::size_t polysAt = vertsAt + align4(sizeof(float) * 3 * h.vertCount);
  const std::size_t linksAt = polysAt + align4(sizeof(dtPoly) * h.polyCount);
  const std::size_t detailMeshesAt = linksAt + align4(sizeof(dtLink) * h.maxLinkCount);
  const std::size_t detailVertsAt = detailMeshesAt + align4(sizeof(dtPolyDetail) * h.detailMeshCount);
  const std::size_t detailTrisAt = detailVertsAt + align4(sizeof(float) * 3 * h.detailVertCount);
  const std::size_t bvTreeAt = detailTrisAt + align4(4 * h.detailTriCount);
  const std::size_t end = bvTreeAt + align4(sizeof(dtBVNode) * h.bvNodeCount);
  if (end != size) return "its size does not match its counts";

  const auto* verts = reinterpret_cast<const float*>(data + vertsAt);
  const auto* polys = reinterpret_cast<const dtPoly*>(data + polysAt);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + detailMeshesAt);
  const auto* detailVerts = reinterpret_cast<const float*>(data + detailVertsAt);
  const unsigned char* detailTris = data + detailTrisAt;
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + bvTreeAt);
  if (!inWorld(verts, 3 * static_cast<std::size_t>(h.vertCount)) ||
      !inWorld(detailVerts, 3 * static_cast<std::size_t>(h.detailVertCount)))
    return "a vertex is not a number in the world";
  // A tile covers its own cell of the grid, and its corners lie inside it:
  // Detour joins tiles by their places on the grid and walks rays by their
  // corners, so a tile whose shape is elsewhere than its place joins edges
  // that do not meet, and a ray can be handed round between them for ever.
  const float slack = 1e-3f * std::max(params.tileWidth, params.tileHeight);
  const float cellMin[2] = {params.orig[0] + h.x * params.tileWidth, params.orig[2] + h.y * params.tileHeight};
  const float cellMax[2] = {cellMin[0] + params.tileWidth, cellMin[1] + params.tileHeight};
  if (std::abs(h.bmin[0] - cellMin[0]) > slack || std::abs(h.bmax[0] - cellMax[0]) > slack ||
      std::abs(h.bmin[2] - cellMin[1]) > slack || std::abs(h.bmax[2] - cellMax[1]) > slack)
    return "its bounds are not its place on the grid";
  for (int v = 0; v < h.vertCount; ++v)
    for (int a = 0; a < 3; a += 2)
      if (verts[3 * v + a] < h.bmin[a] - slack || verts[3 * v + a] > h.bmax[a] + slack)
        return "a vertex lies outside its tile";
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
      return "a polygon is damaged";
    for (int v = 0; v < p.vertCount; ++v) {
      const unsigned short nei = p.neis[v];
      const bool external = nei & DT_EXT_LINK;
      if (p.verts[v] >= h.vertCount || p.verts[(v + 1) % p.vertCount] >= h.vertCount ||
          (external ? (nei & 0x7ff8) != 0 : nei > h.polyCount))
        return "a polygon is damaged";
      // An edge that joins the next tile runs along the side it names (one of
      // the four; the builder makes no diagonal ones).
      if (external && (nei & 1) != 0) return "a polygon is damaged";
      if (external) {
        const int side = nei & 7, axis = (side == 0 || side == 4) ? 0 : 2;
        const float border = (side == 0 || side == 2) ? h.bmax[axis] : h.bmin[axis];
        for (int end = 0; end < 2; ++end)
          if (std::abs(verts[3 * p.verts[(v + end) % p.vertCount] + axis] - border) > slack)
            return "a polygon's edge to the next tile is off the tile's side";
      }
    }
    // Detour's nearest point on a polygon needs at least one detail triangle.
    const dtPolyDetail& d = details[i];
    if (d.triCount < 1 || std::size_t{d.vertBase} + d.vertCount > static_cast<std::size_t>(h.detailVertCount) ||
        std::size_t{d.triBase} + d.triCount > static_cast<std::size_t>(h.detailTriCount))
      return "a polygon's detail is damaged";
    // Three different corners each, and some edge on the polygon's outline:
    // the nearest point to a position off the polygon is looked for on the
    // outline edges alone, and on none Detour reads through a null pointer.
    bool outlined = false;
    for (int t = 0; t < d.triCount; ++t) {
      const unsigned char* corner = detailTris + (std::size_t{d.triBase} + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (corner[k] >= p.vertCount + d.vertCount || corner[k] == corner[(k + 1) % 3])
          return "a polygon's detail is damaged";
        outlined = outlined || (dtGetDetailTriEdgeFlags(corner[3], k) & DT_DETAIL_EDGE_BOUNDARY);
      }
    }
    if (!outlined) return "a polygon's detail has no outline";
  }
  // Convex polygons, wound as Recast winds them (seen from above), that
  // meet their inside neighbours edge to edge: Detour's ray and path walks
  // step from polygon to polygon across those edges and, through polygons
  // of any other shape, can go round in circles for ever.
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    const auto corner = [&](int k) { return verts + 3 * p.verts[k % p.vertCount]; };
    double area = 0;
    for (int k = 0; k < p.vertCount; ++k) {
      const float *a = corner(k + p.vertCount - 1), *b = corner(k), *c = corner(k + 1);
      const double turn = (double(c[0]) - a[0]) * (double(b[2]) - a[2]) - (double(b[0]) - a[0]) * (double(c[2]) - a[2]);
      if (turn < 0) return "a polygon is not convex";
      area += turn;
    }
    if (!(area > 0)) return "a polygon has no area";
    for (int k = 0; k < p.vertCount; ++k) {
      const unsigned short nei = p.neis[k];
      if (nei == 0 || (nei & DT_EXT_LINK)) continue;
      const dtPoly& q = polys[nei - 1];
      bool shared = false;
      for (int m = 0; m < q.vertCount && !shared; ++m)
        shared = nei - 1 != i && q.neis[m] == i + 1 && q.verts[m] == p.verts[(k + 1) % p.vertCount] &&
                 q.verts[(m + 1) % q.vertCount] == p.verts[k];
      if (!shared) return "a polygon's neighbours do not match";
    }
  }
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const int i = nodes[n].i;
    if (i >= 0 ? i >= h.polyCount : i < n - h.bvNodeCount) return "its search tree is damaged";
  }
  return "";
}

// Detour finds the tile of a position as a whole number of tile widths from
// the origin: the origin, the widths and the tiles' bounds are kept where
// that number fits an int. A polygon's reference packs its tile and its
// index into 22 bits (the rest is the tile's salt), as our builder does;
// Detour checks only that the salt keeps 10, and misses an overflow.
bool meshParamsUsable(const dtNavMeshParams& p) {
  for (float o : p.orig)
    if (!(std::abs(o) <= kMaxCoordinate)) return false;
  if (!(p.tileWidth >= kMinTileWidth && p.tileWidth <= kMaxCoordinate && p.tileHeight >= kMinTileWidth &&
        p.tileHeight <= kMaxCoordinate))
    return false;
  if (p.maxTiles <= 0 || p.maxTiles > (1 << 14) || p.maxPolys <= 0 || p.maxPolys > (1 << 22)) return false;
  return log2Of(nextPow2(p.maxTiles)) + log2Of(nextPow2(p.maxPolys)) <= 22;
}

}  // namespace

std::uint64_t checksumOf(std::string_view bytes) {
  std::uint64_t sum = 14695981039346656037ull;
  mix(sum, bytes.data(), bytes.size());
  return sum;
}

std::string serialise(const dtNavMesh& mesh, std::uint64_t hash) {
  std::string out(kMagic, 4);
  put(out, kCacheVersion);
  put(out, hash);
  put(out, *mesh.getParams());
  std::uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (t && t->header && t->dataSize > 0) ++count;
  }
  put(out, count);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    put(out, static_cast<std::uint32_t>(t->dataSize));
    out.append(reinterpret_cast<const char*>(t->data), t->dataSize);
  }
  // A checksum of all the above: a file damaged on disk is turned away
  // before any of it is read.
  put(out, checksumOf(out));
  return out;
}

NavMeshPtr deserialise(const std::string& whole, std::uint64_t hash, std::string& error) {
  std::uint64_t storedSum = 0;
  if (whole.size() < sizeof storedSum) {
    error = "it is cut short";
    return nullptr;
  }
  const std::string bytes = whole.substr(0, whole.size() - sizeof storedSum);
  std::memcpy(&storedSum, whole.data() + bytes.size(), sizeof storedSum);
  if (checksumOf(bytes) != storedSum) {
    error = "its checksum does not match (the file is damaged)";
    return nullptr;
  }
  std::size_t at = 4;
  std::uint32_t version = 0, count = 0;
  std::uint64_t storedHash = 0;
  dtNavMeshParams params{};
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0 || !get(bytes, at, version) ||
      !get(bytes, at, storedHash) || !get(bytes, at, params) || !get(bytes, at, count)) {
    error = "it is not a navigation mesh cache";
    return nullptr;
  }
  if (version != kCacheVersion || storedHash != hash) {
    error = "it was made from other geometry or settings";
    return nullptr;
  }
  if (!meshParamsUsable(params) || count > static_cast<std::uint32_t>(params.maxTiles)) {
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
    if (!get(bytes, at, size) || size < sizeof(dtMeshHeader) || at + size > bytes.size()) {
      error = "it is cut short";
      return nullptr;
    }
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    if (std::string why = checkTile(tile, size, params); !why.empty()) {
      error = "tile " + std::to_string(i) + ": " + why;
      return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(data, tile, size);
    at += size;
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      error = "a tile is damaged";
      return nullptr;
    }
  }
  if (at != bytes.size()) {
    error = "it has trailing bytes";
    return nullptr;
  }
  return mesh;
}

}  // namespace gs::nav_detail
