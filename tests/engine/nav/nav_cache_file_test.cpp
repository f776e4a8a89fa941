// [Nav][CacheFile] A cache file that passes its checksum is still read with
// care: Detour follows a tile's counts and indices without a look, so each
// tile must be one our builder could have made.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "engine/nav/nav_mesh_build.h"

namespace gs::test {
namespace {

using namespace nav_detail;

// A 12 m floor: one tile of one square polygon.
Geometry floorGeometry() {
  Geometry g;
  g.vertices = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
  // Both triangles are wound so that their normals point up: for the first, (12, 0, 12) × (12, 0,
  // 0) = (0, 144, 0).
  g.indices = {0, 2, 1, 0, 3, 2};
  return g;
}

constexpr std::size_t kParamsAt = 16;  // after "GSNM", the version and the hash
constexpr std::size_t kTileAt = kParamsAt + sizeof(dtNavMeshParams) + 8;  // after the tile count and size

// One way to spoil a good file, with the exact message the reader must give for it. The header
// passed to `apply` comes from the undamaged file, so offsets worked out from it stay right.
struct Damage {
  const char* what;
  std::function<void(std::string& file, const dtMeshHeader& h)> apply;
  const char* reason;
};

// Overwrites sizeof(T) bytes in place without a bounds check, so T must match the stored field's
// width. A plain literal such as 40 would write four bytes, hence the explicit type on two-byte
// and one-byte fields.
template <class T>
void poke(std::string& file, std::size_t at, T value) {
  std::memcpy(file.data() + at, &value, sizeof value);
}

// Vertices follow the header, three 4-byte floats each.
std::size_t polysAt(const dtMeshHeader& h) { return kTileAt + sizeof(dtMeshHeader) + 12 * h.vertCount; }
std::size_t detailTrisAt(const dtMeshHeader& h) {
  // Polygons, links, detail meshes and detail vertices lie in this order before the detail
  // triangles.
  return polysAt(h) + sizeof(dtPoly) * h.polyCount + sizeof(dtLink) * h.maxLinkCount +
         sizeof(dtPolyDetail) * h.detailMeshCount + 12 * h.detailVertCount;
}

TEST(NavCacheFile, ShouldRefuseTilesOurBuilderCouldNotHaveMade) {
  const Geometry geometry = floorGeometry();
  const NavMeshBuildSettings settings;
  std::string error;
  NavMeshPtr built = buildNavMesh(geometry, settings, error);
  ASSERT_TRUE(built) << error;
  const std::uint64_t hash = hashOf(geometry, settings);
  const std::string good = serialise(*built, hash);
  // The untouched file must load, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(deserialise(good, hash, error)) << error;
  dtMeshHeader header;
  std::memcpy(&header, good.data() + kTileAt, sizeof header);
  // Detour stores an inside neighbour as its index plus one, so with a single polygon the value 1
  // names the polygon itself.
  ASSERT_EQ(header.polyCount, 1);
  ASSERT_GE(header.bvNodeCount, 1);

  const Damage cases[] = {
      {"a corner past the vertices",
       [](std::string& f, const dtMeshHeader& h) {
         poke<unsigned short>(f, polysAt(h) + offsetof(dtPoly, verts), 40);
       },
       "tile 0: a polygon is damaged"},
      {"an inside neighbour that is itself",
       [](std::string& f, const dtMeshHeader& h) { poke<unsigned short>(f, polysAt(h) + offsetof(dtPoly, neis), 1); },
       "tile 0: a polygon's neighbours do not match"},
      {"a polygon turned inside out",
       [](std::string& f, const dtMeshHeader& h) {
         // Swapping the first and third two-byte corners turns the order 0, 1, 2, 3 into 2, 1, 0,
         // 3, which reverses the winding.
         const std::size_t corners = polysAt(h) + offsetof(dtPoly, verts);
         unsigned short first, third;
         std::memcpy(&first, f.data() + corners, 2);
         std::memcpy(&third, f.data() + corners + 4, 2);
         poke(f, corners, third);
         poke(f, corners + 4, first);
       },
       "tile 0: a polygon is not convex"},
      {"a vertex far outside the world",
       [](std::string& f, const dtMeshHeader&) { poke(f, kTileAt + sizeof(dtMeshHeader), 1e30f); },
       "tile 0: a vertex is not a number in the world"},
      {"more detail triangles than the file holds",
       [](std::string& f, const dtMeshHeader& h) {
         // Only the count grows, so the header now asks for four bytes more than the tile has.
         poke(f, kTileAt + offsetof(dtMeshHeader, detailTriCount), h.detailTriCount + 1);
       },
       "tile 0: its size does not match its counts"},
      {"detail triangles without an outline edge",
       [](std::string& f, const dtMeshHeader& h) {
         // The fourth byte of each detail triangle holds its edge flags; zero marks no edge as
         // lying on the polygon's outline.
         for (int t = 0; t < h.detailTriCount; ++t) poke<unsigned char>(f, detailTrisAt(h) + 4 * t + 3, 0);
       },
       "tile 0: a polygon's detail has no outline"},
      {"a search-tree jump past its end",
       [](std::string& f, const dtMeshHeader& h) {
         const std::size_t nodes = detailTrisAt(h) + ((4 * h.detailTriCount + 3) & ~3);
         // A negative index is a jump over that many nodes. From the first node, a jump of
         // bvNodeCount would land exactly on the end, so one more goes past it.
         poke(f, nodes + offsetof(dtBVNode, i), -(h.bvNodeCount + 1));
       },
       "tile 0: its search tree is damaged"},
      {"an off-mesh link, which we never make",
       [](std::string& f, const dtMeshHeader&) { poke(f, kTileAt + offsetof(dtMeshHeader, offMeshConCount), 1); },
       "tile 0: its counts do not fit together"},
      {"no room for the links Detour writes",
       [](std::string& f, const dtMeshHeader&) { poke(f, kTileAt + offsetof(dtMeshHeader, maxLinkCount), 0); },
       "tile 0: its counts do not fit together"},
      {"tile and polygon numbers that overflow a reference",
       [](std::string& f, const dtMeshHeader&) {
         // 1906 tiles need 11 bits and 1 << 22 polygons need 22: together 33, more than a 32-bit
         // reference holds.
         poke(f, kParamsAt + offsetof(dtNavMeshParams, maxTiles), 1906);
         poke(f, kParamsAt + offsetof(dtNavMeshParams, maxPolys), 1 << 22);
       },
       "its tile table is damaged"},
      {"a tile width of nothing",
       [](std::string& f, const dtMeshHeader&) { poke(f, kParamsAt + offsetof(dtNavMeshParams, tileWidth), 0.0f); },
       "its tile table is damaged"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the damage from piling up.
    std::string file = good;
    c.apply(file, header);
    // The checksum is made right again: the tile's own checks must refuse it.
    file.resize(file.size() - sizeof(std::uint64_t));
    const std::uint64_t sum = checksumOf(file);
    file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    // Neighbouring cases can expect the same message, so one left from the last case could pass
    // for this one's.
    error.clear();
    EXPECT_FALSE(deserialise(file, hash, error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
}  // namespace gs::test
