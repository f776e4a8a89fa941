// The end-of-run digest: 64-bit FNV-1a over the world's scene and the data folder.
#include "app/session_digest.h"

#include "app/session_files.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace gs {

namespace {

struct Digest {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(std::string_view s) {
    for (char c : s) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    // The length too, so that moving bytes from one field to the next shows.
    number(s.size());
  }
  void number(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void real(float v) { number(std::bit_cast<std::uint32_t>(v)); }
};

}  // namespace

std::string sessionDigest(World& world, const std::string& dataDir, const std::vector<std::string>& skipFiles) {
  Digest d;
  World& w = world;
  d.number(w.time().frameCount);
  const Scene* scene = &w.activeScene();
  d.bytes(scene->name());
  // Objects in a canonical order: the world keeps them in an order that
  // objects of the session's own (the bot, the driver) move about.
  std::vector<std::string> objects;
  w.forEachObject([&](SceneObject& o) {
    if (o.scene() != scene) return;
    Digest one;
    one.bytes(o.name());
    one.number(o.activeSelf() ? 1 : 0);
    const Vec3 p = o.transform().position();
    const Quat q = o.transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) one.real(v);
    objects.push_back(o.name() + std::to_string(one.h));
  });
  std::sort(objects.begin(), objects.end());
  for (const std::string& o : objects) d.bytes(o);
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || isDataFolderBookkeeping(name)) continue;
    if (std::find(skipFiles.begin(), skipFiles.end(), name) != skipFiles.end()) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::ifstream in(dataDir + "/" + name, std::ios::binary);
    d.bytes(name);
    d.bytes(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.h));
  return "frame " + std::to_string(w.time().frameCount) + ", scene " + scene->name() + ", digest " + hex;
}

}  // namespace gs
