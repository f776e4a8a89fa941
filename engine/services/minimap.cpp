// The minimap panel and the items it shows.
#include "engine/services/minimap.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace gs {

// Draws an icon for each registered item that is in range of a target. Items join their world's
// MinimapRegistry in onEnabled and leave it in onDisabled or Remove; the registry holds plain
// pointers and owns nothing, so an item must be out of the list before it is destroyed. populate
// walks that list and has iconPosition turn world positions into panel fractions.
GS_REGISTER_COMPONENT(MinimapItem)
GS_REGISTER_COMPONENT(Minimap)

void MinimapItem::describe(Describe<MinimapItem>& d) {
  d.field("icon", &MinimapItem::icon)
      .field("color", &MinimapItem::color)
      .field("size", &MinimapItem::size)
      .field("rotateWithObject", &MinimapItem::rotateWithObject)
      .op("Hide", &MinimapItem::Hide)
      .op("Show", &MinimapItem::Show)
      .op("Remove", &MinimapItem::Remove);
}

void MinimapItem::Hide() { visible_ = false; }
void MinimapItem::Show() { visible_ = true; }
void MinimapItem::Remove() {
  // Outlasts the erase: onEnabled checks this flag, so enabling the item again does not put it
  // back.
  removed_ = true;
  if (auto* reg = world().findSystem<MinimapRegistry>()) std::erase(reg->items, this);
}

void MinimapItem::onEnabled() {
  if (removed_) return;
  auto& items = world().system<MinimapRegistry>().items;
  // A second entry for the same item would draw its icon twice.
  if (std::find(items.begin(), items.end(), this) == items.end()) items.push_back(this);
}

void MinimapItem::onDisabled() {
  if (auto* reg = world().findSystem<MinimapRegistry>()) std::erase(reg->items, this);
}

void Minimap::describe(Describe<Minimap>& d) {
  d.field("target", &Minimap::target)
      .field("worldRadius", &Minimap::worldRadius)
      .field("rotateWithTarget", &Minimap::rotateWithTarget)
      .field("background", &Minimap::background);
}

bool Minimap::iconPosition(const MinimapItem& item, Vec2& out) const {
  Transform* centre = target.get();
  if (!centre || worldRadius <= 0) return false;
  Vec3 d = item.transform().position() - centre->position();
  float x = d.x, z = d.z;
  if (rotateWithTarget) {
    // Turn the world so the target's heading points up the panel.
    float yaw = centre->eulerAngles().y * kDeg2Rad;
    float c = std::cos(yaw), s = std::sin(yaw);
    // At yaw 90 (c = 0, s = 1) an item at x = 10, z = 0 lands on rx = 0, rz = 10: dead ahead, so
    // straight up.
    float rx = x * c - z * s, rz = x * s + z * c;
    x = rx;
    z = rz;
  }
  // Height is ignored. With a radius of 40, x = 20 gives 0.5 + 20 / 80 = 0.75, and x = 40 gives 1,
  // the edge, which still counts as inside.
  out = {0.5f + x / (2 * worldRadius), 0.5f + z / (2 * worldRadius)};
  return out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1;
}

void Minimap::populate(ScreenBatch& batch, const ScreenRect& rect) const {
  batch.addRect(rect, drawColor(), background);
  auto* reg = world().findSystem<MinimapRegistry>();
  if (!reg) return;
  RectTransform* rt = rectTransform();
  float scale = rt ? rt->frame().scale.x : 1.0f;
  // Cuts off the part of an icon that hangs over the panel's edge. The loop must reach popClip, so
  // it skips items with continue and does not return.
  batch.pushClip(rect);
  for (MinimapItem* item : reg->items) {
    Vec2 at;
    if (!item->visible() || !item->isActiveAndEnabled() || !iconPosition(*item, at)) continue;
    float s = item->size * scale;
    batch.addRect({rect.x + at.x * rect.width - s / 2, rect.y + at.y * rect.height - s / 2, s, s}, item->color,
                  item->icon ? item->icon : Texture::find("soft_dot"));
  }
  batch.popClip();
}

}  // namespace gs
