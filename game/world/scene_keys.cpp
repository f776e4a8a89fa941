// The day and night switch, the spot light switch and the restart key.
#include "game/world/scene_keys.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/sound/sound_player.h"

namespace gs {

// Three small components poll their input once a frame and act on the press alone, so holding a
// key doesn't repeat the action. The day switch and the lamp switch keep their action in a
// separate method, which describe also registers as an operation.
void ChangeOfDayAndNight::describe(Describe<ChangeOfDayAndNight>& d) {
  d.field("dirLight", &ChangeOfDayAndNight::dirLight).op("ChangeDayOrNight", &ChangeOfDayAndNight::ChangeDayOrNight);
}

void ChangeOfDayAndNight::ChangeDayOrNight(bool day) {
  // Without a light the turn and the lighting levels below still change.
  if (Light* sun = dirLight.get()) sun->setEnabled(day);
  // This turns the component's own object, not dirLight's, so the sun only turns if the component
  // sits on it.
  transform().setLocalEulerAngles(day ? Vec3{154.0f, 2.33f, 0.0f} : Vec3{270.0f, 0.0f, 0.0f});
  RenderSettings& lighting = RenderSettings::current();
  lighting.ambientIntensity = day ? 1.0f : 0.0f;
  lighting.reflectionIntensity = day ? 1.0f : 0.0f;
}

void ChangeOfDayAndNight::frameUpdate() {
  Input& input = Input::current();
  if (input.key("Insert", ActionEvent::Down)) ChangeDayOrNight(true);
  // Read second, so night wins when both keys go down in the same frame.
  if (input.key("Home", ActionEvent::Down)) ChangeDayOrNight(false);
}

void SpotLightOnOff::describe(Describe<SpotLightOnOff>& d) {
  d.field("spotLight", &SpotLightOnOff::spotLight)
      .field("soundClick", &SpotLightOnOff::soundClick)
      .op("OnOffLight", &SpotLightOnOff::OnOffLight);
}

void SpotLightOnOff::OnOffLight() {
  // Flips the light's own state instead of a copy kept here, so a switch made elsewhere can't put
  // the two out of step.
  if (Light* light = spotLight.get()) light->setEnabled(!light->enabled());
  if (SoundPlayer* click = soundClick.get()) click->play();
}

void SpotLightOnOff::frameUpdate() {
  if (Input::current().key("L", ActionEvent::Down)) OnOffLight();
}

void HoteKey::frameUpdate() {
  if (Input::current().button("Reboot", ActionEvent::Down)) world().loadScene(0);
}

GS_REGISTER_COMPONENT(ChangeOfDayAndNight)
GS_REGISTER_COMPONENT(SpotLightOnOff)
GS_REGISTER_COMPONENT(HoteKey)

}  // namespace gs
