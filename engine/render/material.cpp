// Materials: named properties, content loading and scene-data decoding.
#include "engine/render/material.h"

#include <map>
#include <mutex>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {

// Guards the cache. find() holds it through the whole load and it is not recursive, so nothing
// called during a load may come back to find().
std::mutex g_mutex;
// Built on first use, so it works even when a static initialiser elsewhere asks for a material.
std::map<std::string, MaterialPtr>& cache() {
  static std::map<std::string, MaterialPtr> c;
  return c;
}

// Used when a property is unset or holds another type. White leaves a product unchanged, and black
// adds no emission.
Color defaultColor(const std::string& property) {
  if (property == "_EmissionColor") return Color::black();
  return Color::white();
}

float defaultFloat(const std::string& property) {
  if (property == "_BumpScale" || property == "_Distortion") return 1.0f;
  if (property == "_Glossiness") return 0.2f;
  return 0.0f;
}

bool endsWith(const std::string& s, const char* suffix) {
  std::string x(suffix);
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

}  // namespace

// A null shader becomes the standard one, and setShader() refuses null, so renderQueue() can use
// shader_ without a check.
Material::Material(ShaderPtr shader, std::string name)
    : name_(std::move(name)), shader_(shader ? std::move(shader) : Shader::standard()) {}

// The copy has its own property table, so changing it leaves the original alone, but textures and
// the shader are shared. The base is built afresh and revision_ is not carried over.
Material::Material(const Material& other)
    : Object(), name_(other.name_ + " (Instance)"), shader_(other.shader_), values_(other.values_) {}

// Null is ignored and does not count as a change. The property setters raise revision_ on each
// call, even when the value is the same.
void Material::setShader(ShaderPtr shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  ++revision_;
}

float Material::getFloat(const std::string& property) const {
  auto it = values_.find(property);
  if (it != values_.end() && std::holds_alternative<float>(it->second)) return std::get<float>(it->second);
  return defaultFloat(property);
}

Color Material::getColor(const std::string& property) const {
  auto it = values_.find(property);
  if (it != values_.end() && std::holds_alternative<Color>(it->second)) return std::get<Color>(it->second);
  return defaultColor(property);
}

Vec4 Material::getVector(const std::string& property) const {
  auto it = values_.find(property);
  if (it != values_.end() && std::holds_alternative<Vec4>(it->second)) return std::get<Vec4>(it->second);
  // Scale 1 and offset 0, which leave texture coordinates as they are.
  if (endsWith(property, "_ST")) return {1, 1, 0, 0};
  return {};
}

TexturePtr Material::getTexture(const std::string& property) const {
  auto it = values_.find(property);
  if (it != values_.end() && std::holds_alternative<TexturePtr>(it->second)) return std::get<TexturePtr>(it->second);
  return nullptr;
}

void Material::setFloat(const std::string& property, float value) {
  // Replaces the old value whatever its type: after this, getColor() on the same name falls back
  // to the default.
  values_[property] = value;
  ++revision_;
}
void Material::setColor(const std::string& property, Color value) {
  values_[property] = value;
  ++revision_;
}
void Material::setVector(const std::string& property, Vec4 value) {
  values_[property] = value;
  ++revision_;
}
void Material::setTexture(const std::string& property, TexturePtr texture) {
  values_[property] = std::move(texture);
  ++revision_;
}

int Material::renderQueue() const {
  auto it = values_.find("_RenderQueue");
  // A "_RenderQueue" property wins over the shader's choice, with its fraction cut off.
  if (it != values_.end() && std::holds_alternative<float>(it->second))
    return static_cast<int>(std::get<float>(it->second));
  return shader_->isParticle() ? 3000 : 2000;
}

// Stops at the first fault and returns null, with the reason in error if the caller gave one. The
// result is not put in the cache; only find() does that.
MaterialPtr Material::fromJson(const Json& j, const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return MaterialPtr();
  };
  if (!j.is_object()) return fail("expected a material (an object with \"shader\" and properties), got " + jsonKind(j));
  ShaderPtr shader = Shader::standard();
  ContentContext ctx(name);
  if (auto s = j.find("shader"); s != j.end()) {
    std::string err = FieldCodec<ShaderPtr>::decode(*s, shader, ctx);
    if (!err.empty()) return fail("\"shader\": " + err);
  }
  auto m = std::make_shared<Material>(shader, name);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "shader") continue;
    if (key.empty() || key[0] != '_')
      return fail("unknown key \"" + key + "\" (material properties start with '_', like \"_Color\")");
    const Json& value = it.value();
    if (value.is_number()) {
      m->setFloat(key, value.get<float>());
    } else if (value.is_array() && endsWith(key, "_ST")) {
      // Tested before the general array case, which would take the four numbers for a colour.
      if (value.size() != 4) return fail("\"" + key + "\": expected 4 numbers");
      m->setVector(key, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()});
    } else if (value.is_array() || (value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] == '#')) {
      // Arrays and strings starting with '#' are colours, so a texture name cannot begin with that
      // sign.
      Color c;
      std::string err = FieldCodec<Color>::decode(value, c, ctx);
      if (!err.empty()) return fail("\"" + key + "\": " + err);
      m->setColor(key, c);
    } else if (value.is_string() || value.is_null()) {
      TexturePtr t;
      std::string err = FieldCodec<TexturePtr>::decode(value, t, ctx);
      if (!err.empty()) return fail("\"" + key + "\": " + err);
      m->setTexture(key, t);
    } else {
      return fail("\"" + key + "\": expected a number, a colour or a texture name, got " + jsonKind(value));
    }
  }
  return m;
}

// Every caller asking for a name gets the same object, so a change shows on all its users; copy
// the material to alter just one. Failures are not remembered, and a later call tries the file
// again.
MaterialPtr Material::find(const std::string& name, std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = cache().find(name);
  if (it != cache().end()) return it->second;
  // Checked before the name becomes part of a path. Cached names have passed this already.
  if (!isPlainName(name)) {
    if (error) *error = "\"" + name + "\" is not a material name (plain names only)";
    return nullptr;
  }
  std::string path = contentPath("materials/" + name + ".json");
  if (!fileExists(path)) {
    if (error) *error = "no material \"" + name + "\" (content/materials/" + name + ".json is missing)";
    return nullptr;
  }
  Json j;
  std::string err = readJsonFile(path, j);
  if (err.empty()) {
    MaterialPtr m = fromJson(j, name, &err);
    if (m) {
      // Stored only after the whole file decoded, so no half-read material is ever shared.
      cache()[name] = m;
      return m;
    }
    err = path + ": " + err;
  }
  if (error) *error = err;
  return nullptr;
}

// On failure v keeps its old value. A name gives the shared material, an object a new one named
// after the context's file.
std::string FieldCodec<MaterialPtr>::decode(const Json& j, MaterialPtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  std::string err;
  MaterialPtr m;
  if (j.is_string()) m = Material::find(j.get<std::string>(), &err);
  else if (j.is_object()) m = Material::fromJson(j, ctx.file(), &err);
  else return "expected a material name or description, got " + jsonKind(j);
  if (!m) return err;
  v = m;
  return "";
}

// Writes the name alone, so property values changed at run time are not saved. A null pointer
// becomes JSON null, which decode() reads back as empty.
Json FieldCodec<MaterialPtr>::encode(const MaterialPtr& m) { return m ? Json(m->name()) : Json(); }

}  // namespace gs
