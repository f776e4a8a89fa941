// Image effects: the base type and the blit the device carries out.
#include "engine/render/image_effect.h"

#include "engine/render/render_system.h"

namespace gs {

GS_REGISTER_COMPONENT(ImageEffect)

namespace Graphics {
void blit(const RenderTexture& source, const RenderTexture& destination, Material* material) {
  if (RenderDevice* device = RenderDevice::current(); device && source.handle && destination.handle)
    device->blit(source, destination, material);
}
}  // namespace Graphics

}  // namespace gs
