// Building scene objects from scene data and templates.
#include "engine/core/scene_loader.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/description.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"

namespace gs {

// Builds live objects from JSON scene and template files. Names are checked and turned into paths,
// template files are parsed once and cached, and a SceneBuilder then works in two passes: build
// creates all objects and components and registers their ids, and applyFields decodes the
// component fields and then the overrides, when each id can be resolved. Only after both passes
// succeed are the roots brought to life; on an error the builder discards what it created and the
// first message is reported. The builder keeps raw pointers into the parsed JSON, so that JSON
// must stay alive until applyFields is done.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    // Slashes, backslashes and colons are not in this set, so a name stays a single file name
    // within its folder.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == ' ' || c == '.';
    if (!ok) return false;
  }
  // Dots inside a name are fine, as in "v1.2", but "a..b" and ".hidden" are refused.
  return name.find("..") == std::string_view::npos && name.front() != '.';
}

std::string SceneLoader::scenePath(std::string_view name) {
  return contentPath("scenes/" + std::string(name) + ".json");
}

std::string SceneLoader::templatePath(std::string_view name) {
  return contentPath("templates/" + std::string(name) + ".json");
}

bool SceneLoader::sceneExists(std::string_view name) { return isPlainName(name) && fileExists(scenePath(name)); }

bool SceneLoader::templateExists(std::string_view name) {
  return isPlainName(name) && fileExists(templatePath(name));
}

namespace {

struct ParsedFile {
  Json json;
  std::string error;
};

// The std::less<> comparison lets a string_view be looked up without building a string. Entries
// are shared pointers, so a caller that holds one keeps it through clearCache.
std::map<std::string, std::shared_ptr<ParsedFile>, std::less<>>& templateCache() {
  static std::map<std::string, std::shared_ptr<ParsedFile>, std::less<>> cache;
  return cache;
}

std::shared_ptr<ParsedFile> parseFile(const std::string& path) {
  auto out = std::make_shared<ParsedFile>();
  out->error = readJsonFile(path, out->json);
  return out;
}

// Failures are cached like successes: a template that was missing or malformed on first use keeps
// giving the same error until clearCache, even if its file has changed since.
std::shared_ptr<ParsedFile> templateFile(std::string_view name) {
  auto& cache = templateCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<ParsedFile> parsed;
  if (!isPlainName(name)) {
    parsed = std::make_shared<ParsedFile>();
    parsed->error = "\"" + std::string(name) + "\" is not a valid template name";
  } else if (!SceneLoader::templateExists(name)) {
    parsed = std::make_shared<ParsedFile>();
    parsed->error = "there is no template \"" + std::string(name) + "\" (" + SceneLoader::templatePath(name) + ")";
  } else {
    parsed = parseFile(SceneLoader::templatePath(name));
    // The shape is checked here once, so callers may read json["object"] as an object whenever
    // error is empty.
    if (parsed->error.empty() && (!parsed->json.is_object() || !parsed->json.contains("object") ||
                                  !parsed->json["object"].is_object()))
      parsed->error = SceneLoader::templatePath(name) + ": a template is {\"object\": {...}}";
  }
  cache.emplace(std::string(name), parsed);
  return parsed;
}

}  // namespace

// Builds one file's objects in two passes (create, then apply scene data).
class SceneBuilder final : public LoadContext {
 public:
  SceneBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  // Looks in the current template instance first, then among the unprefixed ids. With prefix
  // "a/b/" the id "x" is tried as "a/b/x" and then as "x"; the level between, "a/x", is not tried.
  Object* resolve(const std::string& id) const override {
    if (!prefix_.empty())
      if (auto it = ids_.find(prefix_ + id); it != ids_.end()) return it->second;
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  const std::string& file() const override { return file_; }

  // Pass 1: create every object and component; no scene data applied yet.
  // `templates` counts the template files open around this object, `level`
  // its place in the hierarchy being built (0 for a root).
  SceneObject* build(const Json& j, Transform* parent, const std::string& prefix, const std::string& file,
                     int templates, int level) {
    // Once an error is set, nothing more is built.
    if (!error_.empty()) return nullptr;
    if (templates > kMaxTemplateNesting)
      return fail(file, "", "", "templates nest deeper than " + std::to_string(kMaxTemplateNesting) +
                                    " levels (a template that contains itself?)");
    if (!j.is_object()) return fail(file, "", "", "expected an object, got " + jsonKind(j));
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    std::string id = j.contains("id") ? idText(j["id"]) : "";
    // Every pass over a hierarchy (building, waking, destroying) walks it
    // recursively, so its depth is bounded here, across template files too.
    if (level >= kMaxObjectNesting)
      return fail(file, name, "", "objects nest deeper than " + std::to_string(kMaxObjectNesting) +
                                      " levels (children of children, counting those of templates)");

    if (j.contains("template")) {
      if (!j["template"].is_string()) return fail(file, name, "template", "expected a template name");
      std::string tname = j["template"].get<std::string>();
      auto parsed = templateFile(tname);
      if (!parsed->error.empty()) return fail(file, name, "template", parsed->error);
      static const char* allowed[] = {"template", "id", "name", "tag", "layer", "active",
                                      "position", "rotation", "scale", "overrides"};
      // An instance cannot add components or children of its own; it changes the template's
      // contents through "overrides".
      if (auto bad = unknownKey(j, allowed)) return fail(file, name, *bad, "is not a key of a template instance");
      // Keeps the ids of two instances of one template apart. An instance with id "door" gives its
      // inner "hinge" the id "door/hinge"; an instance without an id gets a counted prefix such as
      // "#1/".
      std::string instancePrefix = prefix + (id.empty() ? "#" + std::to_string(++anonymous_) : id) + "/";
      // The template's root takes the place of the instance, so the level stays the same while the
      // template count goes up by one.
      SceneObject* root =
          build(parsed->json["object"], parent, instancePrefix, SceneLoader::templatePath(tname), templates + 1, level);
      if (!root) return nullptr;
      // The instance's id is registered beside any id the template gives its own root, so both
      // lead to the same object.
      if (!id.empty() && !registerId(prefix + id, root, file, name)) return nullptr;
      // Runs after the template's root has set its own keys, so the name, tag, position and so on
      // written on the instance win.
      if (!applyObjectKeys(*root, j, file)) return nullptr;
      if (j.contains("overrides")) {
        if (!j["overrides"].is_object()) return fail(file, name, "overrides", "expected {inner id: {field: value}}");
        // Only queued here, since the fields they replace are not applied until the second pass.
        // An inner template's overrides are queued during the build call above, before those of
        // the template around it, so the outermost ones are applied last and win.
        for (auto& [inner, fields] : j["overrides"].items())
          overrides_.push_back({instancePrefix + inner, &fields, file, name, prefix});
      }
      return root;
    }

    static const char* allowed[] = {"id", "name", "tag", "layer", "active", "position",
                                    "rotation", "scale", "components", "children", "note"};
    if (auto bad = unknownKey(j, allowed)) return fail(file, name, *bad, "is not a key of an object");
    SceneObject& obj = world_.create(name, parent);
    obj.constructing_ = true;
    // Recorded before anything below can fail, so discard also finds an object that was only
    // partly built.
    created_.emplace_back(&obj);
    if (!id.empty() && !registerId(prefix + id, &obj, file, name)) return nullptr;
    if (!applyObjectKeys(obj, j, file)) return nullptr;

    if (j.contains("components")) {
      if (!j["components"].is_array()) return fail(file, name, "components", "expected a list");
      for (const auto& cj : j["components"]) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          return fail(file, name, "components", "each component needs a \"type\"");
        std::string type = cj["type"].get<std::string>();
        const ComponentType* t = ComponentType::find(type);
        if (!t) return fail(file, name, "components", "unknown component type \"" + type + "\"");
        // The object already has its transform, which is set through the position, rotation and
        // scale keys.
        if (!t->creatable() || t == &Transform::staticType())
          return fail(file, name, "components", "\"" + type + "\" cannot be created from scene data");
        Component* c = obj.addComponent(*t);
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean()) return fail(file, name, type + ".enabled", "expected true or false");
          c->enabled_ = cj["enabled"].get<bool>();
        }
        if (cj.contains("id") && !registerId(prefix + idText(cj["id"]), c, file, name)) return nullptr;
        // The fields wait for the second pass because a value may name an id that appears later in
        // the file.
        fields_.push_back({c, &cj, file, name, prefix});
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return fail(file, name, "children", "expected a list");
      // Children share their parent's prefix, so ids must be unique across the whole file, not
      // just among siblings.
      for (const auto& child : j["children"])
        if (!build(child, &obj.transform(), prefix, file, templates, level + 1)) return nullptr;
    }
    return &obj;
  }

  // Pass 2: scene data into the components, then the template overrides.
  bool applyFields() {
    for (const auto& p : fields_)
      if (!applyComponentFields(*p.component, *p.json, p.file, p.object, p.prefix, true)) return false;
    for (const auto& o : overrides_) {
      // Ids inside the override's values are resolved in the scope of the file that wrote the
      // override, not inside the instance it changes. Set here because applyObjectKeys, unlike
      // applyComponentFields, takes no prefix.
      prefix_ = o.prefix;
      auto it = ids_.find(o.target);
      if (it == ids_.end()) {
        fail(o.file, o.object, "overrides", "the template has no id \"" + o.target + "\"");
        return false;
      }
      // One id table holds both kinds: an override on a component takes field names, one on an
      // object takes object keys such as "position".
      if (auto* c = dynamic_cast<Component*>(it->second)) {
        if (!applyComponentFields(*c, *o.json, o.file, o.object, o.prefix, false)) return false;
      } else if (auto* so = dynamic_cast<SceneObject*>(it->second)) {
        if (!applyObjectKeys(*so, *o.json, o.file)) return false;
      }
    }
    return true;
  }

  // On failure nothing stays: the objects never came to life, so they leave
  // without any lifecycle call.
  void discard() {
    // Parentless objects go first. The second loop takes what is left, such as a template built
    // under an existing parent, children before parents because created_ lists parents first. The
    // references are read anew each time, so an object that is already gone is skipped.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (SceneObject* o = it->get(); o && !o->transform().parent()) world_.destroyNow(o);
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (SceneObject* o = it->get()) world_.destroyNow(o);
    created_.clear();
  }

  std::vector<SceneObject*> roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : created_)
      if (SceneObject* o = r.get(); o && !o->transform().parent()) out.push_back(o);
    return out;
  }

  const std::string& error() const { return error_; }

  SceneObject* fail(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& what) {
    // The first error is kept, as it is the one nearest the cause. The null result lets build
    // return the call directly, and bool methods write "return fail(...), false".
    if (!error_.empty()) return nullptr;
    error_ = file;
    if (!object.empty()) error_ += ": object \"" + object + "\"";
    if (!field.empty()) error_ += ", field \"" + field + "\"";
    error_ += ": " + what;
    // Names and keys come from the file and may hold line breaks.
    error_ = printable(error_);
    return nullptr;
  }

 private:
  // A component waiting for its fields. The file, object name and prefix are kept because by the
  // second pass the recursion that knew them has ended.
  struct Pending {
    Component* component;
    const Json* json;
    std::string file, object, prefix;
  };
  // The target is the full id, such as "door/hinge", while prefix is the scope the instance was
  // placed in.
  struct Override {
    std::string target;
    const Json* json;
    std::string file, object, prefix;
  };

  template <std::size_t N>
  static std::optional<std::string> unknownKey(const Json& j, const char* (&allowed)[N]) {
    for (auto& [k, v] : j.items()) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) return k;
    }
    return std::nullopt;
  }

  bool registerId(const std::string& id, Object* o, const std::string& file, const std::string& object) {
    // emplace leaves the first owner in place on a duplicate. Objects and components share the
    // table, so a component cannot reuse an object's id in the same scope.
    if (!ids_.emplace(id, o).second) {
      fail(file, object, "id", "the id \"" + id + "\" is used twice");
      return false;
    }
    return true;
  }

  // Touches only the keys that are present, which lets it run several times on one object: from
  // its own data, from the instance that places it, and from an override.
  bool applyObjectKeys(SceneObject& obj, const Json& j, const std::string& file) {
    const std::string& name = obj.name();
    if (j.contains("name")) {
      if (!j["name"].is_string()) return fail(file, name, "name", "expected a text"), false;
      obj.setName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(file, name, "tag", "expected a text"), false;
      std::string tag = j["tag"].get<std::string>();
      if (!world_.settings().hasTag(tag))
        return fail(file, name, "tag", "\"" + tag + "\" is not one of the project's tags"), false;
      obj.setTag(tag);
    }
    if (j.contains("layer")) {
      Layer l;
      std::string err = FieldCodec<Layer>::decode(j["layer"], l, *this);
      if (!err.empty()) return fail(file, name, "layer", err), false;
      obj.setLayer(l.value);
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(file, name, "active", "expected true or false"), false;
      obj.activeSelf_ = j["active"].get<bool>();
    }
    Transform& t = obj.transform();
    if (j.contains("position")) {
      Vec3 p;
      std::string err = FieldCodec<Vec3>::decode(j["position"], p, *this);
      if (!err.empty()) return fail(file, name, "position", err), false;
      t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      Quat q;
      std::string err = FieldCodec<Quat>::decode(j["rotation"], q, *this);
      if (!err.empty()) return fail(file, name, "rotation", err), false;
      t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
      Vec3 s;
      std::string err = FieldCodec<Vec3>::decode(j["scale"], s, *this);
      if (!err.empty()) return fail(file, name, "scale", err), false;
      t.setLocalScale(s);
    }
    return true;
  }

  bool applyComponentFields(Component& c, const Json& j, const std::string& file, const std::string& object,
                            const std::string& prefix, bool skipHeader) {
    // Must be set before any field is applied: the decoders get this builder as their context and
    // may call resolve on it.
    prefix_ = prefix;
    const ComponentType& type = c.componentType();
    for (auto& [key, value] : j.items()) {
      // For a component's own entry these keys were already handled by build. In an override only
      // "enabled" is special; "type" or "id" is looked up as a field like any other key.
      if (skipHeader && (key == "type" || key == "id" || key == "enabled")) continue;
      if (!skipHeader && key == "enabled") {
        if (!value.is_boolean()) return fail(file, object, type.name() + ".enabled", "expected true or false"), false;
        c.enabled_ = value.get<bool>();
        continue;
      }
      const FieldInfo* f = type.field(key);
      // An unknown key fails the whole load, so a misspelt field is reported instead of being
      // ignored.
      if (!f) return fail(file, object, type.name() + "." + key, type.name() + " has no such field"), false;
      std::string err = f->apply(c, value, *this);
      if (!err.empty()) return fail(file, object, type.name() + "." + key, err), false;
    }
    return true;
  }

  World& world_;
  std::string file_;
  std::string prefix_;
  std::string error_;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<Ref<SceneObject>> created_;
  std::vector<Pending> fields_;
  std::vector<Override> overrides_;
  int anonymous_ = 0;
};

// Either the whole scene comes in or none of it. An empty result means success.
std::string SceneLoader::loadSceneJson(World& world, const Json& scene, const std::string& file) {
  SceneBuilder b(world, file);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    return file + ": a scene is {\"objects\": [...]}";
  for (auto& [k, v] : scene.items())
    if (k != "objects" && k != "note") return file + ": \"" + printable(k) + "\" is not a key of a scene";
  for (const auto& o : scene["objects"])
    if (!b.build(o, nullptr, "", file, 0, 0)) break;
  if (b.error().empty()) b.applyFields();
  if (!b.error().empty()) {
    std::string err = b.error();
    b.discard();
    return err;
  }
  // Waits until every object has its fields, so none comes to life while another is still half
  // filled.
  for (SceneObject* root : b.roots()) world.bringToLife(*root);
  return "";
}

std::string SceneLoader::loadScene(World& world, std::string_view name) {
  // A refused name can hold any characters, so it goes through printable; below this check it is
  // plain enough to be quoted as it is.
  if (!isPlainName(name)) return "\"" + printable(name) + "\" is not a valid scene name";
  if (!sceneExists(name)) return "there is no scene \"" + std::string(name) + "\" (" + scenePath(name) + ")";
  // Scenes are read from disk on each load, unlike templates. Holding parsed until the return
  // keeps the builder's pointers valid.
  auto parsed = parseFile(scenePath(name));
  if (!parsed->error.empty()) return parsed->error;
  return loadSceneJson(world, parsed->json, scenePath(name));
}

// Returns the new root, or null after logging the reason, which is also copied to error when the
// caller passes one. On success error is not written.
SceneObject* SceneLoader::instantiate(World& world, std::string_view templateName, Vec3 position, Quat rotation,
                                      Transform* parent, std::string* error) {
  auto parsed = templateFile(templateName);
  std::string err = parsed->error;
  SceneObject* root = nullptr;
  if (err.empty()) {
    SceneBuilder b(world, templatePath(templateName));
    root = b.build(parsed->json["object"], parent, "", templatePath(templateName), 0, 0);
    if (root) b.applyFields();
    if (!b.error().empty()) {
      err = b.error();
      b.discard();
      root = nullptr;
    } else {
      // The caller's position and rotation replace those of the template's root, while its scale
      // stays. They are set before the object comes to life, so it starts in its final place.
      root->transform().setPosition(position);
      root->transform().setRotation(rotation);
      world.bringToLife(*root);
    }
  }
  if (!err.empty()) {
    err = printable(err);
    log("Template '" + printable(templateName) + "' couldn't be created: " + err);
    if (error) *error = err;
  }
  return root;
}

// Forgets remembered failures too, so a template that was added or corrected is read again on its
// next use. It must not run between a builder's two passes, because the JSON of nested templates
// is then held by this cache alone.
void SceneLoader::clearCache() { templateCache().clear(); }

SceneObject* Template::instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  // An empty name means no template was chosen, which gives null without a log message.
  if (name.empty()) return nullptr;
  return SceneLoader::instantiate(World::current(), name, position, rotation, parent);
}

std::string FieldCodec<Template>::decode(const Json& j, Template& v, LoadContext&) {
  // Null is the way to write "no template" and clears the name.
  if (j.is_null()) {
    v.name.clear();
    return "";
  }
  if (!j.is_string()) return "expected a template name, got " + jsonKind(j);
  std::string name = j.get<std::string>();
  // Checks that the file exists while the scene loads, so a misspelt name fails there and not at
  // the first instantiate. The contents are not read yet, so a malformed template is still
  // reported only when it is used. On an error v keeps its old name.
  if (!SceneLoader::templateExists(name)) return "there is no template \"" + name + "\"";
  v.name = name;
  return "";
}

}  // namespace gs
