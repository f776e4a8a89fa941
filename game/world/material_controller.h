// MaterialController: swaps a material's textures and colours for others
// and puts them back. Its first start backs up what the material had and
// registers it in the scene registry under the material's identity, so the
// registry restores every changed material when the level goes (shared
// materials outlive the scene). Without a material, or before its start,
// it does nothing.
//
// A plain record, not a component: whatever owns it calls OnStart.
//
// Depends on: render/material.h, ai/game_scene_manager.h (the registry).
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace gs {

class MaterialController : public Object {
 public:
  std::shared_ptr<gs::Material> Material;
  TexturePtr _diffuseTexture;
  Color _diffuseColor = Color::white();
  TexturePtr _normalMap;
  float _normalStrength = 1.0f;
  TexturePtr _emissiveTexture;
  Color _emissionColor{0, 0, 0, 1};
  float _emissionScale = 1.0f;

  const std::shared_ptr<gs::Material>& material() const { return Material; }
  // Backs the material up and registers (once, and only with a material).
  void OnStart();
  // true: the controller's values onto the material; false: the backed-up ones.
  void Activate(bool activate);
  // Puts the backed-up values back (the registry calls it with the level's end).
  void OnReset();
  // The material's identity, -1 without one.
  int GetInstanceID() const { return Material ? Material->id() : -1; }

 private:
  // Writes this record's six values onto `target`.
  void applyTo(gs::Material& target) const;

  std::unique_ptr<MaterialController> _backup;
  bool _started = false;
};

}  // namespace gs
