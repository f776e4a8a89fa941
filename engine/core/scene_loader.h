// Scene data and templates: JSON files under content/scenes and
// content/templates.
//
// A scene is {"objects": [object, ...]}. An object is
//   {"id": "gate", "name": "Gate", "tag": "Untagged", "layer": "Interactive",
//    "active": true, "position": [x,y,z], "rotation": [x,y,z], "scale": [x,y,z],
//    "components": [{"type": "BoxCollider", "id": "gate.box", "enabled": true,
//                    "size": [2, 3, 0.2]}],
//    "children": [object, ...]}
// or an instance of a template:
//   {"template": "zombie_walker", "id": "z1", "position": [...],
//    "overrides": {"sensor": {"radius": 12}}}
// Ids are local to their file; the ids inside a template instance "z1" are
// reached from outside as "z1/<inner id>". Every key is checked: an unknown
// component, field or key, a value of the wrong kind or a dangling
// reference fails the whole load with one message naming the file, the
// object and the field, and nothing of it stays in the world.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace gs {

class World;
class SceneObject;
class Transform;

// Templates inside templates, and objects inside objects (children, and the
// objects of template instances, counted through every file). [Limit: levels]
inline constexpr int kMaxTemplateNesting = 64;
inline constexpr int kMaxObjectNesting = 64;

class SceneLoader {
 public:
  // Loads content/scenes/<name>.json into the world's active scene.
  static std::string loadScene(World& world, std::string_view name);
  static std::string loadSceneJson(World& world, const Json& scene, const std::string& file);
  static bool sceneExists(std::string_view name);
  static bool templateExists(std::string_view name);
  static std::string scenePath(std::string_view name);
  static std::string templatePath(std::string_view name);

  // Creates a copy of a template. Returns the copy's root, or null with the
  // reason in `error` (and a log line).
  static SceneObject* instantiate(World& world, std::string_view templateName, Vec3 position,
                                  Quat rotation, Transform* parent = nullptr, std::string* error = nullptr);
  // Forgets cached template files (tools that edit content).
  static void clearCache();
};

// A template named in scene data, e.g. "screamEmitter": "scream_emitter".
struct Template {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  SceneObject* instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;
};

template <>
struct FieldCodec<Template> {
  static std::string decode(const Json& j, Template& v, LoadContext& ctx);
  static Json encode(const Template& t) { return t.name.empty() ? Json() : Json(t.name); }
};

// Scene and template names are plain names, never paths.
bool isPlainName(std::string_view name);

}  // namespace gs
