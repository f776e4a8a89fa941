// SDL events into the input queue: keys, mouse, fingers, game controllers
// and window focus. Positions become screen pixels (Screen's convention);
// a free mouse works the on-screen controls as one more finger.
// Depends on input_state.h, engine/core/log and engine/render's Screen.
#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/screen.h"

namespace gs {

namespace {

RawInput sourceInput(RawInput::Kind kind, InputSource::Kind source, std::int64_t device, std::int64_t code) {
  RawInput raw;
  raw.kind = kind;
  raw.source = {source, device, code};
  return raw;
}

RawInput mouseFinger(RawInput::Kind kind, Vec2 at) {
  RawInput raw = sourceInput(kind, InputSource::Finger, kMouseFingerDevice, 0);
  raw.position = at;
  return raw;
}

}  // namespace

void Input::handleEvent(const SDL_Event& e) {
  Impl& s = *impl_;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press.
      if (e.key.repeat) return;
      s.push(sourceInput(e.type == SDL_KEYDOWN ? RawInput::SourceDown : RawInput::SourceUp, InputSource::Key, 0,
                         e.key.keysym.scancode));
      return;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's mouse copies of touches are already handled as touches.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      Vec2 at = Screen::toScreenPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseCaptured()) {
          s.push(sourceInput(RawInput::SourceDown, InputSource::MouseButton, 0, e.button.button));
        } else if (e.button.button == SDL_BUTTON_LEFT && s.map.mouse.actsAsTouch) {
          s.push(mouseFinger(RawInput::TouchDown, at));
        }
      } else {
        // Whatever the press did (capture may have changed since), let go of it.
        s.push(sourceInput(RawInput::SourceUp, InputSource::MouseButton, 0, e.button.button));
        if (e.button.button == SDL_BUTTON_LEFT) s.push(mouseFinger(RawInput::TouchUp, at));
      }
      return;
    }

    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      if (mouseCaptured()) {
        RawInput raw = sourceInput(RawInput::MouseMotion, InputSource::MouseButton, 0, -1);
        // Window y grows downwards; the look pad's y is up.
        raw.movement = {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
        s.push(raw);
      } else if (e.motion.state & SDL_BUTTON_LMASK) {
        s.push(mouseFinger(RawInput::TouchMove,
                           Screen::toScreenPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      }
      return;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes up from the mouse are handled as the mouse.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      RawInput::Kind kind = e.type == SDL_FINGERDOWN   ? RawInput::TouchDown
                            : e.type == SDL_FINGERUP ? RawInput::TouchUp
                                                     : RawInput::TouchMove;
      RawInput raw = sourceInput(kind, InputSource::Finger, e.tfinger.touchId, e.tfinger.fingerId);
      // Finger positions are fractions of the window from its top-left corner.
      raw.position = {e.tfinger.x * static_cast<float>(Screen::width()),
                      (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
      s.push(raw);
      return;
    }

    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
      if (!controller) {
        logs("INPUT: a gamepad was plugged in but cannot be opened: ", SDL_GetError());
        return;
      }
      std::int64_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (s.openGamepads.count(id)) {
        SDL_GameControllerClose(controller);
        return;
      }
      s.openGamepads[id] = controller;
      const char* name = SDL_GameControllerName(controller);
      logs("INPUT: gamepad connected: ", name ? name : "(unnamed)");
      return;
    }

    case SDL_CONTROLLERDEVICEREMOVED: {
      std::int64_t id = e.cdevice.which;
      s.push(sourceInput(RawInput::GamepadGone, InputSource::GamepadButton, id, -1));
      if (auto it = s.openGamepads.find(id); it != s.openGamepads.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        s.openGamepads.erase(it);
        log("INPUT: gamepad disconnected");
      }
      return;
    }

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      s.push(sourceInput(e.type == SDL_CONTROLLERBUTTONDOWN ? RawInput::SourceDown : RawInput::SourceUp,
                         InputSource::GamepadButton, e.cbutton.which, e.cbutton.button));
      return;

    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return;
      RawInput raw = sourceInput(RawInput::GamepadAxis, InputSource::GamepadTrigger, e.caxis.which, e.caxis.axis);
      raw.axis = e.caxis.axis;
      raw.value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      s.push(raw);
      return;
    }

    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never reach us, so
      // everything held is let go when focus leaves.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        s.focused = false;
        s.applyMouseCapture();
        releaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        s.focused = true;
        s.applyMouseCapture();
      }
      return;

    case SDL_APP_WILLENTERBACKGROUND:
      releaseAll();
      return;

    default:
      return;
  }
}

}  // namespace gs
