// The pictures of the on-screen touch controls and the HUD, drawn by the game
// itself (no image files): a filled disc, a thin ring and white icons for the
// kit's buttons and the HUD's counters, all in one atlas texture so they draw
// in few batches.
// Each picture is an antialiased shape made from distance functions.
// Depends on engine/render (Texture, ScreenRect).
#pragma once

#include <string>
#include <string_view>

#include "engine/render/screen_batch.h"
#include "engine/render/texture.h"

namespace gs {

enum class TouchPicture {
  Disc, Ring,
  Fire, Aim, Reload, Jump, Crouch, Change, Grenade, Flashlight, Health,
  Count
};

// The atlas (made on first use, shared).
const TexturePtr& touchPictureAtlas();
// Where a picture sits in the atlas (u, v, width, height).
ScreenRect touchPictureUv(TouchPicture picture);
// A texture rectangle of plain white inside the disc, for lines and fills.
ScreenRect touchWhiteUv();
// The icon of this name ("fire", "aim", "reload", "jump", "crouch",
// "change", "grenade", "flashlight", "health"), or false.
bool touchIconByName(std::string_view name, TouchPicture& out);
// The icon names, quoted and comma-separated, for messages.
std::string touchIconNames();

}  // namespace gs
