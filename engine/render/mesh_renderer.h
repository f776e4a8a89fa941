// Renderers: what draws a scene object. MeshRenderer draws a mesh with one
// material per submesh.
//
// Scene data:
//   {"type": "MeshRenderer", "mesh": "crate_stack", "material": "wood",
//    "materials": ["metal", "glass"], "castShadows": true, "enabled": true}
// "material" is the first entry of "materials". The renderer draws only while
// it is enabled and its object is active, and only for cameras whose culling
// mask holds the object's layer.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace gs {

class Renderer : public Component {
  GS_COMPONENT(Renderer, Component)

 public:
  static void describe(Describe<Renderer>& d);

  // Seen by at least one camera in the last drawn frame (inside its view and
  // culling mask). Stays false in headless runs that draw nothing.
  bool isVisible() const { return visible_; }
  void setVisibleForFrame(bool visible) { visible_ = visible; }

  // The shared material: changing it changes every renderer that shares it.
  MaterialPtr sharedMaterial() const;
  void setSharedMaterial(MaterialPtr material);
  // This renderer's own material: on first call a copy of the shared one
  // replaces it, so changes show on this object only.
  Material& material();
  std::vector<MaterialPtr> materials;
  bool castShadows = true;

  // World-space box around what this renderer draws.
  virtual Bounds worldBounds() const = 0;

  void onEnabled() override;
  void onDisabled() override;

 private:
  bool visible_ = false;
  bool ownsMaterial_ = false;
};

class MeshRenderer final : public Renderer {
  GS_COMPONENT(MeshRenderer, Renderer)

 public:
  static void describe(Describe<MeshRenderer>& d);
  MeshPtr mesh;
  Bounds worldBounds() const override;
};

}  // namespace gs
