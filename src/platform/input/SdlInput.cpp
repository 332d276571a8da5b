// SDL events to the input feed: mouse, wheel, fingers, keys, game controllers, window events.
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "platform/input/Input.h"

namespace eng {
namespace {

// Translates SDL events into Input feed calls and into flags of a WindowEvents. One process-wide
// state, reached through S(), holds the window and picture sizes, the event hook and the open
// controllers. PumpSdlEvents refreshes the sizes, then passes each queued event to HandleSdlEvent,
// which offers it to the hook and otherwise dispatches it by type. Positions are scaled to picture
// pixels and flipped to a bottom-left origin, so the sizes must be current before pointer events
// are handled. InitSdlInput starts controller support and ShutdownSdlInput closes what was opened.
struct SdlInputState {
  // The window size is in the units of SDL's mouse coordinates, the pixel size in those of the
  // drawable; on a high-density display the two differ.
  int windowWidth = 540;
  int windowHeight = 960;
  int pixelWidth = 540;
  int pixelHeight = 960;
  SdlEventHook hook;
  std::vector<SDL_GameController*> controllers;
};

// Created on first use, so the size and the hook can be set before any event is pumped.
SdlInputState& S() {
  static SdlInputState s;
  return s;
}

// Aims at the center of the window unit, hence the half steps, and flips y. With a 540 by 960
// window drawn at 1080 by 1920, the top-left (0, 0) becomes (1, 1919).
glm::vec2 MousePixels(int x, int y) {
  const SdlInputState& s = S();
  const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(std::max(1, s.windowWidth));
  const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(std::max(1, s.windowHeight));
  return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(s.windowHeight - y) - 0.5f) * sy};
}

// SDL gives finger positions as fractions of the window with y down, so only the pixel size is
// needed: (0.5, 0.25) on 540 by 960 becomes (270, 720).
glm::vec2 FingerPixels(float x, float y) {
  const SdlInputState& s = S();
  return {x * static_cast<float>(s.pixelWidth), (1.f - y) * static_cast<float>(s.pixelHeight)};
}

// Scancodes name physical key positions, so WASD stays in the same place on other keyboard
// layouts. For an unmapped key `key` is not written, and callers must test the result before using
// it.
bool MapKey(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_W: key = Key::W; return true;
    case SDL_SCANCODE_A: key = Key::A; return true;
    case SDL_SCANCODE_S: key = Key::S; return true;
    case SDL_SCANCODE_D: key = Key::D; return true;
    case SDL_SCANCODE_UP: key = Key::Up; return true;
    case SDL_SCANCODE_DOWN: key = Key::Down; return true;
    case SDL_SCANCODE_LEFT: key = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
    case SDL_SCANCODE_SPACE: key = Key::Space; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: key = Key::Return; return true;
    case SDL_SCANCODE_ESCAPE: key = Key::Escape; return true;
    case SDL_SCANCODE_TAB: key = Key::Tab; return true;
    case SDL_SCANCODE_BACKSPACE: key = Key::Backspace; return true;
    case SDL_SCANCODE_LSHIFT: key = Key::LeftShift; return true;
    case SDL_SCANCODE_GRAVE: key = Key::Backquote; return true;
    case SDL_SCANCODE_F11: key = Key::F11; return true;
    default: return false;
  }
}

bool MapPadButton(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
  }
}

void FeedPadAxis(Uint8 axis, Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped. SDL's stick y
  // grows downward, which is why both y axes are negated below.
  const float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: Input::FeedGamepadAxis(GamepadAxis::LeftX, v); break;
    case SDL_CONTROLLER_AXIS_LEFTY: Input::FeedGamepadAxis(GamepadAxis::LeftY, -v); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: Input::FeedGamepadAxis(GamepadAxis::RightX, v); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: Input::FeedGamepadAxis(GamepadAxis::RightY, -v); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::FeedGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.f, v)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::FeedGamepadAxis(GamepadAxis::RightTrigger, std::max(0.f, v)); break;
    default: break;
  }
}

// Takes a device index, as the "added" event carries it. SDL reports axes and buttons only for
// opened controllers, so one that fails to open stays silent after the warning.
void OpenController(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("cannot open game controller: ") + SDL_GetError());
    return;
  }
  auto& list = S().controllers;
  if (std::find(list.begin(), list.end(), pad) == list.end()) list.push_back(pad);
}

// Takes an instance id, not the device index used for opening, so the pad is found by asking each
// open one for its id.
void CloseController(SDL_JoystickID instance) {
  auto& list = S().controllers;
  for (auto it = list.begin(); it != list.end(); ++it) {
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(*it);
    if (joy && SDL_JoystickInstanceID(joy) == instance) {
      SDL_GameControllerClose(*it);
      list.erase(it);
      // Must leave at once: the erase has invalidated the iterator.
      return;
    }
  }
}

void HandleWindowEvent(const SDL_WindowEvent& w, WindowEvents& out) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      SdlInputState& s = S();
      int pw = w.data1, ph = w.data2;
      // The event carries the window size only. If the window is not found or reports no drawable
      // size, the window size stands in for the pixel size.
      if (SDL_Window* win = SDL_GetWindowFromID(w.windowID)) SDL_GL_GetDrawableSize(win, &pw, &ph);
      SetSdlInputSize(w.data1, w.data2, pw > 0 ? pw : w.data1, ph > 0 ? ph : w.data2);
      out.resized = true;
      // `s` refers to the shared state, so this reads the sizes just stored, already clamped to at
      // least 1. The reported size is in pixels, not window units.
      out.width = s.pixelWidth;
      out.height = s.pixelHeight;
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A release that happens while another window has the focus may not arrive here, which would
      // leave the key or button held.
      Input::CancelAll();
      out.focusLost = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.focusGained = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: out.minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED: out.restored = true; break;
    case SDL_WINDOWEVENT_CLOSE: out.quitRequested = true; break;
    default: break;
  }
}

}  // namespace

// On failure only controllers are missing; mouse, touch and key events are still handled.
bool InitSdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("game controllers unavailable: ") + SDL_GetError());
    return false;
  }
  return true;
}

void ShutdownSdlInput() {
  // The pads are closed before their subsystem quits. Clearing the list and testing SDL_WasInit
  // let this run again, or without a successful init.
  for (SDL_GameController* pad : S().controllers) SDL_GameControllerClose(pad);
  S().controllers.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SetSdlInputSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  SdlInputState& s = S();
  // At least 1 each, because MousePixels divides by the window size and a minimized window can
  // report zero.
  s.windowWidth = std::max(1, windowWidth);
  s.windowHeight = std::max(1, windowHeight);
  s.pixelWidth = std::max(1, pixelWidth);
  s.pixelHeight = std::max(1, pixelHeight);
}

// Replaces the previous hook; an empty one lets every event through to the normal handling.
void SetSdlEventHook(SdlEventHook hook) { S().hook = std::move(hook); }

void PumpSdlEvents(WindowEvents& out) {
  // Follow the window that shows the picture (none offscreen), fullscreen switches included.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // Unless all four sizes are positive, the last good ones are kept.
    if (ww > 0 && wh > 0 && pw > 0 && ph > 0) SetSdlInputSize(ww, wh, pw, ph);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleSdlEvent(&e, out);
}

// `sdlEvent` must point to an SDL_Event, as the cast is unchecked. Flags in `out` are set and
// never cleared here, so they add up over a frame; InputSystem starts each frame with a fresh
// WindowEvents.
void HandleSdlEvent(const void* sdlEvent, WindowEvents& out) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // A hook that returns true swallows the event completely, quit and resize included.
  if (S().hook && S().hook(sdlEvent)) return;
  switch (e.type) {
    case SDL_QUIT: out.quitRequested = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window, out); break;

    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id. Input already lets the first
      // finger drive the mouse, so feeding these too would count a touch twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        const glm::vec2 p = MousePixels(e.motion.x, e.motion.y);
        Input::FeedMouseMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL counts left, middle, right, while Input counts left, right, middle. Extra buttons
      // become -1 and are dropped.
      const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      const glm::vec2 p = MousePixels(e.button.x, e.button.y);
      // Moves the pointer before the button changes, so the press lands at the click even when no
      // motion event came first.
      Input::FeedMouseMove(p.x, p.y);
      Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped scrolling SDL reports the opposite sign; a flipped y of -1 is fed as +1. The
      // precise values keep fractions of a notch from smooth wheels and touchpads.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      Input::FeedWheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: touches that SDL makes up from the mouse, which the mouse events already
      // cover.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const glm::vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
      const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
      // Finger ids are per touch device; fold the device in so two devices never clash.
      const auto id = static_cast<int64_t>(static_cast<uint64_t>(e.tfinger.fingerId) ^
                                            (static_cast<uint64_t>(e.tfinger.touchId) << 32));
      Input::FeedFinger(id, phase, p.x, p.y);
      break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated down events; only the first is a real press.
      if (e.key.repeat) break;
      Key key;
      if (MapKey(e.key.keysym.scancode, key)) Input::FeedKey(key, e.type == SDL_KEYDOWN);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: FeedPadAxis(e.caxis.axis, e.caxis.value); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton b;
      if (MapPadButton(e.cbutton.button, b)) Input::FeedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default: break;
  }
}

}  // namespace eng
