// The game's rigs and building bone hierarchies from them.
#include "engine/anim/skeleton.h"

#include "engine/anim/asset_path.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"

namespace gs {

namespace {
// Rigs are flat lists of bones, linked by parent name and ordered parents first, with each
// position relative to the parent. A list comes from one of two built-in tables or from JSON,
// where the order and unique names are checked while reading. The builder then walks the list
// once, so a parent must already exist when its child is reached.
BoneSpec bone(std::string name, std::string parent, Vec3 position, Vec3 size) {
  return BoneSpec{std::move(name), std::move(parent), position, Quat(), size};
}
}  // namespace

// Heights add up along the chain: the hips at 0.95 less 0.05, 0.42 and 0.42 put the feet at y =
// 0.06, and the spine offsets bring the head to 1.60. Left is negative x. Moving one bone shifts
// all those below it.
SkeletonSpec SkeletonSpec::mannequin() {
  SkeletonSpec s;
  auto& b = s.bones;
  b.push_back(bone("Hips", "", {0, 0.95f, 0}, {0.32f, 0.16f, 0.2f}));
  b.push_back(bone("Spine", "Hips", {0, 0.1f, 0}, {0.3f, 0.14f, 0.18f}));
  b.push_back(bone("Chest", "Spine", {0, 0.15f, 0}, {0.34f, 0.16f, 0.2f}));
  b.push_back(bone("UpperChest", "Chest", {0, 0.15f, 0}, {0.38f, 0.16f, 0.22f}));
  b.push_back(bone("Neck", "UpperChest", {0, 0.15f, 0}, {0.1f, 0.1f, 0.1f}));
  b.push_back(bone("Head", "Neck", {0, 0.1f, 0}, {0.2f, 0.24f, 0.22f}));
  for (int side = 0; side < 2; ++side) {
    std::string n = side == 0 ? "Left" : "Right";
    float x = side == 0 ? -1.0f : 1.0f;
    b.push_back(bone(n + "Shoulder", "UpperChest", {0.08f * x, 0.1f, 0}, {0.1f, 0.08f, 0.1f}));
    b.push_back(bone(n + "UpperArm", n + "Shoulder", {0.12f * x, 0, 0}, {0.09f, 0.28f, 0.09f}));
    b.push_back(bone(n + "LowerArm", n + "UpperArm", {0, -0.28f, 0}, {0.08f, 0.26f, 0.08f}));
    b.push_back(bone(n + "Hand", n + "LowerArm", {0, -0.26f, 0}, {0.08f, 0.12f, 0.04f}));
  }
  for (int side = 0; side < 2; ++side) {
    std::string n = side == 0 ? "Left" : "Right";
    float x = side == 0 ? -1.0f : 1.0f;
    b.push_back(bone(n + "UpperLeg", "Hips", {0.1f * x, -0.05f, 0}, {0.13f, 0.42f, 0.13f}));
    b.push_back(bone(n + "LowerLeg", n + "UpperLeg", {0, -0.42f, 0}, {0.11f, 0.42f, 0.11f}));
    b.push_back(bone(n + "Foot", n + "LowerLeg", {0, -0.42f, 0}, {0.1f, 0.06f, 0.24f}));
  }
  return s;
}

// The weapon and magazine hang from the right hand and follow it, while the left hand has its own
// arm chain. At rest the offsets bring the left hand to x = -0.08, z = 0.36, close to the right
// hand's z = 0.38.
SkeletonSpec SkeletonSpec::firstPersonHands() {
  SkeletonSpec s;
  auto& b = s.bones;
  b.push_back(bone("Hands", "", {0, 0, 0}, {}));
  b.push_back(bone("RightUpperArm", "Hands", {0.22f, -0.28f, -0.12f}, {0.08f, 0.08f, 0.26f}));
  b.push_back(bone("RightLowerArm", "RightUpperArm", {0, 0.02f, 0.26f}, {0.07f, 0.07f, 0.24f}));
  b.push_back(bone("RightHand", "RightLowerArm", {0, 0, 0.24f}, {0.08f, 0.04f, 0.1f}));
  b.push_back(bone("Weapon", "RightHand", {0, 0.06f, 0.04f}, {0.05f, 0.1f, 0.4f}));
  b.push_back(bone("Magazine", "Weapon", {0, -0.09f, 0.06f}, {0.04f, 0.12f, 0.06f}));
  b.push_back(bone("LeftUpperArm", "Hands", {-0.22f, -0.3f, -0.1f}, {0.08f, 0.08f, 0.26f}));
  b.push_back(bone("LeftLowerArm", "LeftUpperArm", {0.06f, 0.04f, 0.26f}, {0.07f, 0.07f, 0.24f}));
  b.push_back(bone("LeftHand", "LeftLowerArm", {0.08f, 0.02f, 0.2f}, {0.08f, 0.04f, 0.1f}));
  return s;
}

// The pointer goes into the bones vector, so adding a bone can invalidate it.
const BoneSpec* SkeletonSpec::find(std::string_view name) const {
  for (const auto& b : bones)
    if (b.name == name) return &b;
  return nullptr;
}

// Any failure drops the bones read so far and returns an empty spec. An empty "bones" array
// returns the same without setting the error, so the two differ only in the error text.
SkeletonSpec SkeletonSpec::fromJson(const Json& j, const std::string& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file + ": " + why;
    return SkeletonSpec{};
  };
  if (!j.is_object() || !j.contains("bones") || !j["bones"].is_array())
    return fail("a skeleton is {\"bones\": [...]}");
  SkeletonSpec s;
  AssetLoadContext ctx(file);
  for (std::size_t i = 0; i < j["bones"].size(); ++i) {
    const Json& bj = j["bones"][i];
    std::string where = "bone " + std::to_string(i);
    if (!bj.is_object() || !bj.contains("name") || !bj["name"].is_string()) return fail(where + ": needs a \"name\"");
    BoneSpec b;
    b.name = bj["name"].get<std::string>();
    where = "bone \"" + b.name + "\"";
    // Parents are looked up by name, so a repeated name would make them ambiguous.
    if (s.find(b.name)) return fail(where + " appears twice");
    for (const auto& [key, v] : bj.items()) {
      std::string err;
      if (key == "name") continue;
      if (key == "parent") {
        if (!v.is_string()) err = "\"parent\" must be a bone name";
        else b.parent = v.get<std::string>();
      } else if (key == "position") err = FieldCodec<Vec3>::decode(v, b.localPosition, ctx);
      else if (key == "rotation") err = FieldCodec<Quat>::decode(v, b.localRotation, ctx);
      else if (key == "size") err = FieldCodec<Vec3>::decode(v, b.size, ctx);
      else err = "unknown key \"" + key + "\"";
      if (!err.empty()) return fail(where + ": " + err);
    }
    // Parent rules wait until all keys are read, since "parent" may come anywhere in the object.
    // The bone itself is not yet in the list, so naming itself as parent fails too.
    if (i == 0 && !b.parent.empty()) return fail(where + ": the first bone is the root and has no parent");
    if (i > 0 && (b.parent.empty() || !s.find(b.parent)))
      return fail(where + ": its parent must be a bone listed before it");
    s.bones.push_back(std::move(b));
  }
  return s;
}

SkeletonSpec SkeletonSpec::load(std::string_view name, std::string* error) {
  // Built-in names are tested first, so a skeleton file with either name is not read.
  if (name == "mannequin") return mannequin();
  if (name == "hands") return firstPersonHands();
  std::string why;
  std::string path = anim::assetPath("skeletons", name, &why);
  if (path.empty()) {
    if (error) *error = "skeleton " + why;
    return {};
  }
  auto text = readFile(path);
  if (!text) {
    if (error) *error = "no skeleton \"" + std::string(name) + "\" (" + path + ")";
    return {};
  }
  Json j;
  if (std::string err = parseJson(*text, path, j); !err.empty()) {
    if (error) *error = err;
    return {};
  }
  return fromJson(j, path, error);
}

Transform* buildSkeleton(World& world, Transform& parent, const SkeletonSpec& spec) {
  // The names are views into the spec's strings, valid because the spec stays unchanged during the
  // call.
  std::vector<std::pair<std::string_view, Transform*>> made;
  Transform* root = nullptr;
  for (const auto& b : spec.bones) {
    // A bone whose parent name matches none made so far, as with the root's empty one, goes
    // directly below the given transform.
    Transform* p = &parent;
    for (auto& [n, t] : made)
      if (n == b.parent) p = t;
    SceneObject& o = world.create(b.name, p);
    o.transform().setLocalPosition(b.localPosition);
    o.transform().setLocalRotation(b.localRotation);
    made.emplace_back(b.name, &o.transform());
    if (!root) root = &o.transform();
  }
  return root;
}

}  // namespace gs
