// The wiring every way of running the whole game shares.
#include "app/game_setup.h"

#include "engine/core/description.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_platform.h"
#include "engine/services/app_links.h"
#include "engine/ui/sdl_interface_input.h"
#include "engine/ui/ui_system.h"

namespace gs {

// Joins the engine's parts by handing them callbacks: particle collisions become raycasts, window
// events reach the recorder, the interface and the input layer, and touches are sorted between the
// interface and the pad. The callbacks hold the recorder by pointer and the world by reference, so
// both must stay alive while they can still be called. routeWindowEvents() and
// ignoreWindowEvents() set the same sink, so a window gets one or the other.
void connectParticlesToPhysics() {
  ParticleSystem::setCollisionQuery([](Vec3 from, Vec3 to, int mask, ParticleHit& out) {
    Vec3 d = to - from;
    float length = d.magnitude();
    RaycastHit hit;
    // A particle that has not moved has no direction; testing the length first keeps `d / length`
    // from dividing by zero.
    if (length <= 0 || !Physics::raycast(from, d / length, hit, length, mask, QueryTriggerInteraction::Ignore))
      return false;
    out = {hit.point, hit.normal, hit.gameObject()};
    return true;
  });
}

void routeWindowEvents(SdlPlatform& window, InputRecorder* recorder) {
  window.setEventSink([recorder](const SDL_Event& e) {
    // Noted before the interface handles it, so the recorder receives the event ahead of its
    // effects.
    if (recorder) recorder->noteWindowEvent(e);
    routeWindowEventToInterface(e);
    Input::current().handleEvent(e);
  });
}

void handOffLinksToTheDesktop() {
  // Both SDL calls return 0 on success, turned here into true.
  AppLinks::setDesktop({.openInBrowser = [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; },
                        .copyText = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }});
}

void replayWindowEvent(const SDL_Event& e) {
  // The wheel scrolls what was under the mouse then, not where it is now.
  if (e.type == SDL_MOUSEWHEEL) {
    // Uses the mouse position stored in the event, converted from window to screen coordinates.
    if (UiSystem* ui = World::current().findSystem<UiSystem>())
      ui->scroll(Screen::toScreenPixels(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                 static_cast<float>(e.wheel.y));
    return;
  }
  routeWindowEventToInterface(e);
}

void ignoreWindowEvents(SdlPlatform& window) {
  window.setEventSink([](const SDL_Event&) {});
}

void keepInterfaceTouchesFromThePad(World& world) {
  Input& input = Input::current();
  input.setTouchFilter([&world](Vec2 p) {
    // Looked up at each touch rather than kept. With no interface system the answer is false, and
    // the touch stays with the pad.
    UiSystem* ui = world.findSystem<UiSystem>();
    return ui && ui->isOverInterface(p);
  });
  // The bot's taps on interface buttons arrive as a finger's would.
  input.setInterfaceTouches([&world](InterfaceTouch phase, int pointer, Vec2 p) {
    UiSystem* ui = world.findSystem<UiSystem>();
    if (!ui) return;
    switch (phase) {
      case InterfaceTouch::Down: ui->pointerDown(pointer, p); break;
      case InterfaceTouch::Move: ui->pointerMove(pointer, p); break;
      case InterfaceTouch::Up: ui->pointerUp(pointer, p); break;
    }
  });
}

std::string addAutoplayBot(World& world) {
  // Found by name: the bot's library registers it when it is linked in.
  const ComponentType* bot = ComponentType::find("AutoplayBot");
  // A non-empty result is the reason for failure, returned before an object is created.
  if (!bot) return "this build has no autoplay bot";
  SceneObject& o = world.create("Autoplay Bot");
  o.keepAcrossScenes();
  o.addComponent(*bot);
  return "";
}

}  // namespace gs
