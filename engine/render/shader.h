// Shaders the game's materials draw with. Each is one of the renderer's
// built-in programs, picked by name; a material names its shader.
//
//   "Standard"            lit by the scene's lights, fog and ambient: "_Color",
//                         "_MainTex", "_EmissionColor", "_EmissionMap",
//                         "_BumpMap", "_BumpScale", "_Glossiness"
//   "Unlit"               "_Color", "_MainTex"; fogged
//   "Glow"                Standard plus a pulsing inner glow: "_InnerColor",
//                         "_InnerColorPower" (0..1)
//   "Particles/Additive"  "_TintColor", "_MainTex"; for flashes, sparks, fire
//   "Particles/Alpha"     "_TintColor", "_MainTex"; for blood, smoke
//   "Hidden/BloodOverlay" full-screen image effect: "_BloodTex", "_BloodBump",
//                         "_Distortion", "_BloodAmount"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

enum class ShaderKind { Standard, Unlit, Glow, ParticlesAdditive, ParticlesAlpha, BloodOverlay };

class Shader final {
 public:
  Shader(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {}
  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  bool isParticle() const { return kind_ == ShaderKind::ParticlesAdditive || kind_ == ShaderKind::ParticlesAlpha; }

  // The built-in shader with this name, or null.
  static std::shared_ptr<const Shader> find(const std::string& name);
  static std::shared_ptr<const Shader> standard();
  static std::vector<std::string> names();

 private:
  std::string name_;
  ShaderKind kind_;
};

using ShaderPtr = std::shared_ptr<const Shader>;

template <>
struct FieldCodec<ShaderPtr> {
  static std::string decode(const Json& j, ShaderPtr& v, LoadContext& ctx);
  static Json encode(const ShaderPtr& s) { return s ? Json(s->name()) : Json(); }
};

}  // namespace gs
