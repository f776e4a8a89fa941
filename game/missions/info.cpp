// Info: the first missions' information panel.
#include "game/missions/info.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/services/ui_animation.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/canvas.h"

namespace gs {

// Runs a timed information panel that hands over to the briefing. newsd does the work: it queues
// the briefing and the panel's own removal, then starts the music and the slide-ins, skipping
// links that are empty. skipinfo withdraws only the queued briefing, not the removal.
GS_REGISTER_COMPONENT(Info)

void Info::describe(Describe<Info>& d) {
  d.field("m_Canvas", &Info::m_Canvas)
      .field("title", &Info::title)
      .field("skip", &Info::skip)
      .field("music", &Info::music)
      .field("Missioninfosimple", &Info::Missioninfosimple)
      .field("skiptime", &Info::skiptime)
      .op("newsd", &Info::newsd)
      .op("startotherinfo", &Info::startotherinfo)
      .op("skipinfo", &Info::skipinfo);
}

void Info::onCreated() {
  // Done at creation, ahead of onStart, and only when the component is enabled.
  if (enabled()) UIAnimation::setAutoAnimation(false);
}

void Info::onStart() {
  if (Canvas* canvas = m_Canvas.get()) UIAnimation::setCanvasInput(canvas->gameObject(), true);
}

void Info::newsd() {
  invoke("startotherinfo", static_cast<float>(skiptime));
  if (SoundPlayer* m = music.get()) m->play();
  if (SceneObject* t = title.get()) UIAnimation::moveIn(*t, MoveMode::SelfAndChildren);
  if (SceneObject* s = skip.get()) UIAnimation::moveIn(*s, MoveMode::Self);
  // The extra second lets startotherinfo run before its object goes: with skiptime 15 the briefing
  // shows at 15 s and the panel is removed at 16 s.
  world().destroy(&gameObject(), static_cast<float>(skiptime) + 1.0f);
}

void Info::startotherinfo() {
  if (SceneObject* briefing = Missioninfosimple.get()) briefing->setActive(true);
}

void Info::skipinfo() { cancelInvoke("startotherinfo"); }

}  // namespace gs
