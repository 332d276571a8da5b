// The sound service: opens the audio device, holds the synthesised effects and plays them.
#pragma once

#include "platform/audio/SoundId.h"

namespace eng {

// How the sound service starts.
struct AudioDef {
  // False for headless runs: no device is opened and nothing is ever heard (the mix can
  // still be pulled with RenderMixToBuffer).
  bool openDevice = true;
  // Device buffer length in frames (a power of two; smaller is lower latency).
  int bufferFrames = 512;
};

// Process-wide sound service. Init builds every effect and tries to open a 48 kHz stereo
// device; a machine without one (or with SDL's dummy driver) runs silent, which is not an
// error. Every sound is scaled by AudioSettings::GetVolume() at mixing time, so a volume
// of 0 is exact silence. Call from the main thread only.
class Audio {
 public:
  static constexpr int kMaxVoices = 16;

  // Returns true when the service is ready, with or without a device. Init while already
  // initialised is a programmer error.
  static bool Init(const AudioDef& def = {});
  // Closes the device and frees the effects; Play is a no-op until the next Init.
  static void Shutdown();

  static bool IsInitialized();
  // True while an audio device (even the dummy one) is open and pulling the mix.
  static bool HasDevice();

  // Starts one voice of the effect. gain >= 0 scales it; pitch > 0 is the playback speed,
  // further spread a little at random for effects that repeat a lot (plate stack, ticks).
  // At most kMaxVoices play at once; a new one replaces the oldest.
  static void Play(SoundId id, float gain = 1.0f, float pitch = 1.0f);
  static void StopAll();
  static int ActiveVoices();

  // Mixes the next `frames` frames into out (2 * frames floats, interleaved stereo,
  // overwritten) at the current global volume. The device callback mixes through this
  // same path; tests call it to hear the mix without a device.
  static void RenderMixToBuffer(float* out, int frames);

  // Seeds the pitch spread of Play (Init seeds a fixed value, so runs repeat).
  static void SeedPitchSpread(unsigned seed);
};

}  // namespace eng
