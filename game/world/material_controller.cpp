// MaterialController: backup, swap and restore of a material's looks.
#include "game/world/material_controller.h"

#include "game/ai/game_scene_manager.h"

namespace gs {

// Holds two sets of looks for one material, this record's own and a nested backup record, and
// writes either one through applyTo. OnStart has to run first, since it fills the backup from the
// live material; until then Activate does nothing.
void MaterialController::OnStart() {
  // A second pass after Activate(true) would store the swapped looks as the backup and lose the
  // originals.
  if (_started || !Material) return;
  _backup = std::make_unique<MaterialController>();
  MaterialController& b = *_backup;
  b.Material = Material;
  b._diffuseColor = Material->getColor("_Color");
  b._diffuseTexture = Material->getTexture("_MainTex");
  b._emissionColor = Material->getColor("_EmissionColor");
  b._emissiveTexture = Material->getTexture("_EmissionMap");
  b._normalMap = Material->getTexture("_BumpMap");
  b._normalStrength = Material->getFloat("_BumpScale");
  // The colour read above is stored as it stands, so a scale of 1 makes the restore write it back
  // unchanged.
  b._emissionScale = 1.0f;
  _started = true;
  if (GameSceneManager* registry = GameSceneManager::instance())
    registry->RegisterMaterialController(GetInstanceID(), this);
}

void MaterialController::applyTo(gs::Material& target) const {
  target.setColor("_Color", _diffuseColor);
  target.setTexture("_MainTex", _diffuseTexture);
  target.setColor("_EmissionColor", _emissionColor * _emissionScale);
  target.setTexture("_EmissionMap", _emissiveTexture);
  target.setTexture("_BumpMap", _normalMap);
  target.setFloat("_BumpScale", _normalStrength);
}

void MaterialController::Activate(bool activate) {
  if (!_started || !Material) return;
  if (activate)
    applyTo(*Material);
  else
    _backup->applyTo(*Material);
}

void MaterialController::OnReset() {
  if (_backup && Material) _backup->applyTo(*Material);
}

}  // namespace gs
