// Materials: a shader and named properties ("_Color", "_MainTex",
// "_EmissionColor", "_InnerColorPower" ...), shared between renderers or
// copied per object.
//
// Content: content/materials/<name>.json, or inline in scene data:
//   {"shader": "Standard", "_Color": [0.35, 0.42, 0.3], "_MainTex": "noise",
//    "_EmissionColor": [0, 0, 0], "_Glossiness": 0.2, "_RenderQueue": 2000}
// A number is a float property, a list of 3 or 4 numbers (or "#rrggbb") a
// colour, a text a texture; "_MainTex_ST" style keys are vectors [x, y, z, w].
// Named materials are shared: every renderer naming "zombie_skin" draws with
// the same object, so a change shows on all of them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace gs {

using MaterialValue = std::variant<float, Color, Vec4, TexturePtr>;

class Material final : public Object {
 public:
  explicit Material(ShaderPtr shader = Shader::standard(), std::string name = "");
  // A copy with the same shader and property values (a per-object material).
  Material(const Material& other);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const ShaderPtr& shader() const { return shader_; }
  void setShader(ShaderPtr shader);

  bool hasProperty(const std::string& property) const { return values_.count(property) != 0; }
  // Missing properties read as the shader's defaults (white, 0, null).
  float getFloat(const std::string& property) const;
  Color getColor(const std::string& property) const;
  Vec4 getVector(const std::string& property) const;
  TexturePtr getTexture(const std::string& property) const;
  void setFloat(const std::string& property, float value);
  void setColor(const std::string& property, Color value);
  void setVector(const std::string& property, Vec4 value);
  void setTexture(const std::string& property, TexturePtr texture);
  const std::map<std::string, MaterialValue>& properties() const { return values_; }

  // Shorthands of the common properties.
  Color color() const { return getColor("_Color"); }
  void setColor(Color c) { setColor("_Color", c); }
  TexturePtr mainTexture() const { return getTexture("_MainTex"); }

  // Draw order among materials: 2000 opaque, 3000 transparent (drawn back to front).
  int renderQueue() const;
  bool transparent() const { return renderQueue() >= 2500; }
  // Grows on every property change; the device re-reads uniforms only then.
  std::uint64_t revision() const { return revision_; }

  // Shared material by content name (cached), or null with the reason.
  static std::shared_ptr<Material> find(const std::string& name, std::string* error = nullptr);
  // A material from a JSON description (see the file comment).
  static std::shared_ptr<Material> fromJson(const Json& j, const std::string& name, std::string* error);

 private:
  std::string name_;
  ShaderPtr shader_;
  std::map<std::string, MaterialValue> values_;
  std::uint64_t revision_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

// Scene data: a content material by name, or an inline description.
template <>
struct FieldCodec<MaterialPtr> {
  static std::string decode(const Json& j, MaterialPtr& v, LoadContext& ctx);
  static Json encode(const MaterialPtr& m);
};

}  // namespace gs
