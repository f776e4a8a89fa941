// The minimap: a HUD panel showing the map around the player, with an icon
// for every minimap item in range (the bomb, the computer, the objective).
// North is up unless the map turns with the player.
//
// Scene data:
//   {"type": "Minimap", "target": "player", "worldRadius": 40, "rotateWithTarget": true,
//    "color": [0, 0, 0, 0.5]}                      (on an interface element)
//   {"type": "MinimapItem", "icon": "soft_dot", "color": [1, 0.2, 0.1], "size": 14}
//                                                   (on a world object)
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace gs {

class MinimapItem final : public Component {
  GS_COMPONENT(MinimapItem, Component)

 public:
  static void describe(Describe<MinimapItem>& d);
  TexturePtr icon;
  Color color{1, 1, 1, 1};
  float size = 12;  // canvas units
  bool rotateWithObject = false;

  bool visible() const { return visible_ && !removed_; }
  bool removed() const { return removed_; }
  // Hides the icon (it can show again).
  void Hide();
  void Show();
  // Takes the item off the map for good.
  void Remove();

  void onEnabled() override;
  void onDisabled() override;

 private:
  bool visible_ = true;
  bool removed_ = false;
};

class Minimap final : public Graphic {
  GS_COMPONENT(Minimap, Graphic)

 public:
  static void describe(Describe<Minimap>& d);
  Ref<Transform> target;
  float worldRadius = 40;  // metres from the centre to the panel's edge
  bool rotateWithTarget = true;
  TexturePtr background;

  // Where an item's icon sits in the panel: (0, 0) lower left, (1, 1) upper
  // right; false when it lies outside the map.
  bool iconPosition(const MinimapItem& item, Vec2& normalised) const;
  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
};

// The items of a world, kept by the items themselves.
class MinimapRegistry final : public WorldSystem {
 public:
  explicit MinimapRegistry(World&) {}
  std::vector<MinimapItem*> items;
};

}  // namespace gs
