// Project settings from content/settings/project.json: tags, layer names,
// the 32-layer collision matrix, the scene build list and the fixed step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct ProjectSettings {
  std::vector<std::string> tags{"Untagged"};
  std::array<std::string, 32> layers{"Default"};
  // Bit j of collides[i] says whether layers i and j touch; all do by default.
  std::array<std::uint32_t, 32> collides;
  std::vector<std::string> buildList;
  float fixedStep = 0.02f;

  ProjectSettings() { collides.fill(0xffffffffu); }

  // Layer number for a name, -1 when there is no such layer.
  int layerNamed(std::string_view name) const;
  const std::string& layerName(int layer) const;
  bool hasTag(std::string_view tag) const;
  // Mask of the named layers (unknown names add nothing).
  std::uint32_t maskOf(std::initializer_list<std::string_view> names) const;
  bool layersCollide(int a, int b) const;
  int buildIndexOf(std::string_view scene) const;

  // Reads the settings file; returns "" or a message naming what is wrong.
  static std::string load(const std::string& path, ProjectSettings& out);
  // The project's own settings from the content folder (cached).
  static const ProjectSettings& project();
};

}  // namespace gs
