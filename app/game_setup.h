// The wiring every way of running the whole game shares (the game itself,
// the screenshot tool, the whole-game benchmark): particles that collide
// with the physics world, window events into the interface and the input
// layer, touches that begin on the interface kept from the touch pad, and
// the autoplay bot.
#pragma once

#include <string>

union SDL_Event;

namespace gs {

class InputRecorder;
class SdlPlatform;
class World;

// Particles collide with the physics world (fire attacks, bouncing sparks).
void connectParticlesToPhysics();
// Window events go to the interface first, then to the input layer; a
// recorder, when given, keeps the ones the interface is handed.
void routeWindowEvents(SdlPlatform& window, InputRecorder* recorder = nullptr);
// A recorded window event handed to the interface again, as it was then.
void replayWindowEvent(const SDL_Event& event);
// A replay plays the recorded input alone: the window's own goes nowhere.
void ignoreWindowEvents(SdlPlatform& window);
// Touches that begin on the world's interface are the interface's, not the
// touch pad's; synthetic ones (the bot's) are handed to it.
void keepInterfaceTouchesFromThePad(World& world);
// The browser and the clipboard are the desktop's (SDL's) for the game's
// share and rate buttons.
void handOffLinksToTheDesktop();
// Adds the autoplay bot, kept across scene changes; "" or why it cannot.
std::string addAutoplayBot(World& world);

}  // namespace gs
