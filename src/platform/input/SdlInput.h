// Translates the window system's (SDL's) events into the input feed and window happenings.
#pragma once

#include <functional>

namespace eng {

// What happened to the window during the events handled since the caller last cleared it.
struct WindowEvents {
  bool quitRequested = false;
  bool resized = false;  // the picture's new size in pixels is in width x height
  int width = 0;
  int height = 0;
  bool focusLost = false;  // touches were canceled, buttons and keys released
  bool focusGained = false;
  bool minimized = false;
  bool restored = false;
};

// Starts SDL's game-controller support (pads present now arrive as "added" events) and
// reports failure through the log. Needs SDL itself initialised by the window.
bool InitSdlInput();
// Closes the open game controllers.
void ShutdownSdlInput();

// The window's size in SDL's event coordinates and its picture's size in pixels; mouse
// positions are scaled from one to the other and flipped so y grows upwards, finger
// positions (0..1 of the window) scaled to the picture. The pump takes it from the
// window of the current GL context each time it runs, and from size-change events; set
// it by hand only without such a window (tests). Both default to 540 x 960.
void SetSdlInputSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

// Optional: sees every event (an SDL_Event*) before it is translated; returning true
// swallows it. For the development console.
using SdlEventHook = std::function<bool(const void* sdlEvent)>;
void SetSdlEventHook(SdlEventHook hook);

// Handles every pending SDL event: input goes to Input's feed (after Input::BeginFrame),
// window happenings are added to `out`. Mouse events that SDL makes up from touches and
// touch events it makes up from the mouse are dropped, so nothing counts twice.
void PumpSdlEvents(WindowEvents& out);
// Handles one event (an SDL_Event*) the same way.
void HandleSdlEvent(const void* sdlEvent, WindowEvents& out);

}  // namespace eng
