// Renderers: registration with the render system, shared and own materials.
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace gs {

// Keeps a renderer's material slots and its place in the render system. setSharedMaterial() puts a
// shared material in the first slot, and material() swaps it for a private copy once, tracked by
// one flag that setSharedMaterial() clears.
GS_REGISTER_COMPONENT(Renderer)
GS_REGISTER_COMPONENT(MeshRenderer)

void Renderer::describe(Describe<Renderer>& d) {
  d.field("materials", &Renderer::materials)
      .property("material", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
      .field("castShadows", &Renderer::castShadows);
}

MaterialPtr Renderer::sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

void Renderer::setSharedMaterial(MaterialPtr material) {
  if (materials.empty()) materials.push_back(std::move(material));
  else materials.front() = std::move(material);
  ownsMaterial_ = false;
}

Material& Renderer::material() {
  if (materials.empty() || !materials.front()) {
    // Grows an empty list to one slot, but keeps the materials of further submeshes when only the
    // first is null.
    materials.resize(std::max<std::size_t>(materials.size(), 1));
    materials.front() = std::make_shared<Material>();
    ownsMaterial_ = true;
  } else if (!ownsMaterial_) {
    materials.front() = std::make_shared<Material>(*materials.front());
    ownsMaterial_ = true;
  }
  return *materials.front();
}

void Renderer::onEnabled() { world().system<RenderSystem>().add(*this); }
void Renderer::onDisabled() {
  // Cleared here so that isVisible() does not keep the last drawn frame's answer while the
  // renderer is disabled.
  visible_ = false;
  if (auto* rs = world().findSystem<RenderSystem>()) rs->remove(*this);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) { d.field("mesh", &MeshRenderer::mesh); }

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {transform().position(), {}};
  return mesh->bounds().transformed(transform().localToWorld());
}

}  // namespace gs
