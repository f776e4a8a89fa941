// The built-in shaders by name.
#include "engine/render/shader.h"

#include <array>

namespace gs {

namespace {
// Keeps one shared, immutable Shader for each built-in kind and finds them by exact name, for code
// and for scene data. The table is built on first use, and its order matters because standard()
// takes entry 0.
const std::array<std::shared_ptr<const Shader>, 6>& builtins() {
  static const std::array<std::shared_ptr<const Shader>, 6> all{
      std::make_shared<Shader>("Standard", ShaderKind::Standard),
      std::make_shared<Shader>("Unlit", ShaderKind::Unlit),
      std::make_shared<Shader>("Glow", ShaderKind::Glow),
      std::make_shared<Shader>("Particles/Additive", ShaderKind::ParticlesAdditive),
      std::make_shared<Shader>("Particles/Alpha", ShaderKind::ParticlesAlpha),
      std::make_shared<Shader>("Hidden/BloodOverlay", ShaderKind::BloodOverlay)};
  return all;
}
}  // namespace

std::shared_ptr<const Shader> Shader::find(const std::string& name) {
  for (const auto& s : builtins())
    if (s->name() == name) return s;
  return nullptr;
}

std::shared_ptr<const Shader> Shader::standard() { return builtins()[0]; }

std::vector<std::string> Shader::names() {
  std::vector<std::string> out;
  for (const auto& s : builtins()) out.push_back(s->name());
  return out;
}

// JSON null clears the field and counts as success. On an error v keeps its old value and the
// returned text says why; an empty string means success.
std::string FieldCodec<ShaderPtr>::decode(const Json& j, ShaderPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected a shader name, got " + jsonKind(j);
  ShaderPtr s = Shader::find(j.get<std::string>());
  if (!s) {
    // Lists the valid names, separated by commas, so a misspelt name can be corrected from the
    // message alone.
    std::string known;
    for (const auto& n : Shader::names()) known += (known.empty() ? "" : ", ") + n;
    return "no shader \"" + j.get<std::string>() + "\" (known: " + known + ")";
  }
  v = s;
  return "";
}

}  // namespace gs
