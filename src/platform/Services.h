// Small process-wide switches: haptics on/off, the global audio volume, frame rate and scene reload.
#pragma once

namespace eng {

// The haptics plug-in. This platform has no vibration device, so the on/off flag is all there is.
class Haptics {
 public:
  static void SetEnabled(bool enabled);
  static bool IsEnabled();  // on by default
  static void ResetForTests();
};

// The global audio volume, read by the mixer for every sound it plays.
class AudioSettings {
 public:
  // volume in 0..1; values outside are clamped, NaN reads as 0.
  static void SetVolume(float volume);
  static float GetVolume();  // 1 by default
  static void ResetForTests();
};

// Requests the game makes of the application loop.
class Application {
 public:
  static constexpr int kDefaultFrameRate = 60;
  // Frames per second the window loop paces itself to; 0 or less restores kDefaultFrameRate, so
  // GetTargetFrameRate is always positive. Headless runs ignore it (they use a fixed frame time).
  static void SetTargetFrameRate(int framesPerSecond);
  static int GetTargetFrameRate();

  // Asks for the active scene to be loaded again. The frame loop checks the request at the end of
  // the frame (after the frame's work), so the caller's frame finishes normally.
  static void RequestSceneReload();
  // True once per request: returns whether a reload was asked for and clears the request.
  static bool ConsumeSceneReloadRequest();

  static void ResetForTests();
};

}  // namespace eng
