// IconImage: a drawn icon in a rectangle.
#include "engine/ui/icon_image.h"

#include <algorithm>

#include "engine/ui/touch_icons.h"

namespace gs {

// Draws a named icon as a centred square. Names from scene data are checked once in decode, and
// populate looks the name up again each time it draws.
GS_REGISTER_COMPONENT(IconImage)

std::string FieldCodec<IconName>::decode(const Json& j, IconName& v, LoadContext& ctx) {
  if (std::string err = FieldCodec<std::string>::decode(j, v.name, ctx); !err.empty()) return err;
  TouchPicture picture;
  if (!touchIconByName(v.name, picture)) return "unknown icon \"" + v.name + "\" (known: " + touchIconNames() + ")";
  return "";
}

void IconImage::describe(Describe<IconImage>& d) { d.field("icon", &IconImage::icon); }

void IconImage::populate(ScreenBatch& batch, const ScreenRect& rect) const {
  TouchPicture picture;
  // A name assigned from code does not pass through decode, so an unknown one simply draws
  // nothing.
  if (!touchIconByName(icon.name, picture)) return;
  // The shorter side sets the square: a 100 x 40 rectangle shows a 40 x 40 icon, 30 in from the
  // left.
  float side = std::min(rect.width, rect.height);
  batch.addRect({rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side}, drawColor(),
                touchPictureAtlas(), touchPictureUv(picture));
}

}  // namespace gs
