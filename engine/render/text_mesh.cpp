// 3-D text: registration with the render system.
#include "engine/render/text_mesh.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace gs {

// Exposes the text's fields under their scene data names and keeps the component listed with the
// render system while it is enabled.
GS_REGISTER_COMPONENT(TextMesh)

void TextMesh::describe(Describe<TextMesh>& d) {
  d.field("text", &TextMesh::text)
      .field("characterSize", &TextMesh::characterSize)
      .field("fontSize", &TextMesh::fontSize)
      .field("color", &TextMesh::color)
      .field("anchor", &TextMesh::anchor)
      .field("billboard", &TextMesh::billboard);
}

void TextMesh::onEnabled() { world().system<RenderSystem>().add(*this); }
void TextMesh::onDisabled() {
  // findSystem() can return null, and then there is no list to leave.
  if (auto* rs = world().findSystem<RenderSystem>()) rs->remove(*this);
}

}  // namespace gs
