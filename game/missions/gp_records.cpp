// Scene data of the gameplay manager's records.
#include "game/missions/gp_records.h"

#include "engine/render/camera.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace gs {

// Builds the tables that tie scene-data keys to members of the five HUD and panel records. Each
// describe gives its record a title and then pairs a key with a pointer to the member it fills, so
// with {"Menu": "hudMenu"} the key "Menu" leads to GP_MainC::Menu. The functions hold no state and
// don't depend on one another. A key is a string separate from the member's name, so renaming a
// member leaves existing scenes readable as long as the string stays.
void GP_MainC::describe(DescribeRecord<GP_MainC>& d) {
  using R = GP_MainC;
  d.called("the HUD record")
      .field("TxtCash", &R::TxtCash)
      .field("TxtMedal", &R::TxtMedal)
      .field("TxtTime", &R::TxtTime)
      .field("TxtKill", &R::TxtKill)
      .field("TxtAmmo", &R::TxtAmmo)
      .field("Menu", &R::Menu)
      .field("Pause", &R::Pause)
      .field("Minimap", &R::Minimap)
      .field("GlowArmor", &R::GlowArmor)
      .field("ArmorAds", &R::ArmorAds);
}

void Zoom::describe(DescribeRecord<Zoom>& d) {
  using R = Zoom;
  // Odd spellings such as "garnade" and "Zoomimage" are part of the scene format; a scene that
  // uses them must change together with the string.
  d.called("the zoom record")
      .field("Zoomimage", &R::Zoomimage)
      .field("MainMenu", &R::MainMenu)
      .field("Jump", &R::Jump)
      .field("garnade", &R::garnade)
      .field("Gun", &R::Gun)
      .field("MoveInput", &R::MoveInput)
      .field("ZoomSlider", &R::ZoomSlider)
      .field("WeaponCamera", &R::WeaponCamera);
}

void GP_GameComplete::describe(DescribeRecord<GP_GameComplete>& d) {
  using R = GP_GameComplete;
  d.called("the mission-complete record")
      .field("TxtCash", &R::TxtCash)
      .field("TxtMedals", &R::TxtMedals)
      .field("Hint", &R::Hint)
      .field("Gamecompleted", &R::Gamecompleted)
      .field("LevelWinClip", &R::LevelWinClip);
}

void GP_GamePause::describe(DescribeRecord<GP_GamePause>& d) {
  // The key is "hint" in lower case here, while the game-over and mission-complete records use
  // "Hint".
  d.called("the pause record")
      .field("hint", &GP_GamePause::hint)
      .field("Pause", &GP_GamePause::Pause)
      .field("music", &GP_GamePause::music);
}

void GP_GameOver::describe(DescribeRecord<GP_GameOver>& d) {
  d.called("the game-over record").field("GameOver", &GP_GameOver::GameOver).field("Hint", &GP_GameOver::Hint);
}

}  // namespace gs
