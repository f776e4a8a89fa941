// Lights: registration with the render system.
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace gs {

GS_REGISTER_COMPONENT(Light)

void Light::describe(Describe<Light>& d) {
  d.field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows)
      .field("cullingMask", &Light::cullingMask);
}

// Registers through system() but unregisters through findSystem() with a null check, so a light
// disabled when the world has no RenderSystem simply skips the removal.
void Light::onEnabled() { world().system<RenderSystem>().add(*this); }
void Light::onDisabled() {
  if (auto* rs = world().findSystem<RenderSystem>()) rs->remove(*this);
}

// Walks the system's list twice, keeping its order within each group: a list of point A,
// directional B, spot C comes back as B, A, C. The pointers are borrowed, not owned.
std::vector<Light*> Light::activeLights() {
  World* w = World::currentOrNull();
  RenderSystem* rs = w ? w->findSystem<RenderSystem>() : nullptr;
  if (!rs) return {};
  std::vector<Light*> out;
  for (Light* l : rs->lights())
    if (l->lightType == LightType::Directional) out.push_back(l);
  for (Light* l : rs->lights())
    if (l->lightType != LightType::Directional) out.push_back(l);
  return out;
}

}  // namespace gs
