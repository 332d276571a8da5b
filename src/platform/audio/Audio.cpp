// The sound service: opens the audio device, holds the synthesised effects and plays them.
#include "platform/audio/Audio.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/EffectSynth.h"
#include "platform/audio/Mixer.h"

namespace eng {
namespace {

// Synthesises every effect at start-up, then mixes the playing voices on demand. Play picks a
// buffer and a pitch and starts a voice in the mixer; SDL's audio thread later pulls frames
// through DeviceCallback. RenderMixToBuffer shares that mixing path but takes the device lock
// itself. All state sits in gAudio, and Init must run before Play has any effect.
static_assert(Audio::kMaxVoices == Mixer::kMaxVoices, "the service and its mixer agree on voices");

struct AudioState {
  bool initialized = false;
  SDL_AudioDeviceID device = 0;
  Mixer mixer;
  std::array<std::vector<float>, kSoundCount> effects;
  std::uint32_t spread = 1;  // xorshift state of the pitch spread
};

// The mixer is used by both the calling thread and SDL's audio thread, so access to it while a
// device is open needs DeviceLock. The effect buffers are filled before the device opens and freed
// after it closes.
AudioState gAudio;

void MixUnlocked(float* out, int frames) {
  gAudio.mixer.Render(out, frames, AudioSettings::GetVolume());
}

// Runs on SDL's audio thread, which holds the device lock while it calls.
void DeviceCallback(void*, Uint8* stream, int len) {
  // A stereo float frame takes 8 bytes, so a 4096-byte stream holds 512 frames.
  const int frames = len / static_cast<int>(2 * sizeof(float));
  MixUnlocked(reinterpret_cast<float*>(stream), frames);
}

// Uniform in [-1, 1).
float NextSpread() {
  std::uint32_t& s = gAudio.spread;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s) * (2.0f / 4294967296.0f) - 1.0f;
}

// Holds the device lock for a scope, keeping the callback out. Without a device there is no
// callback thread and nothing to lock. The device must not change while one of these is alive.
class DeviceLock {
 public:
  DeviceLock() {
    if (gAudio.device != 0) SDL_LockAudioDevice(gAudio.device);
  }
  ~DeviceLock() {
    if (gAudio.device != 0) SDL_UnlockAudioDevice(gAudio.device);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

SDL_AudioDeviceID OpenDevice(int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Message(std::string("Audio: no audio driver (") + SDL_GetError() + "), sound is off");
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts our 48 kHz float stereo to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Message(std::string("Audio: no audio device (") + SDL_GetError() + "), sound is off");
    // Undoes the subsystem start here, because Shutdown only quits it when a device was opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  return device;
}

}  // namespace

bool Audio::Init(const AudioDef& def) {
  ENG_ASSERT(!gAudio.initialized, "Audio::Init called twice without Shutdown");
  ENG_ASSERT(def.bufferFrames >= 64 && def.bufferFrames <= 8192 &&
                 (def.bufferFrames & (def.bufferFrames - 1)) == 0,
             "AudioDef::bufferFrames must be a power of two in [64, 8192]");
  for (int i = 0; i < kSoundCount; ++i) {
    gAudio.effects[static_cast<std::size_t>(i)] = SynthesizeEffect(static_cast<SoundId>(i), kAudioSampleRate);
  }
  gAudio.mixer.StopAll();
  SeedPitchSpread(0x9e3779b9u);
  gAudio.initialized = true;
  if (def.openDevice) {
    gAudio.device = OpenDevice(def.bufferFrames);
    // SDL opens devices paused; the callback does not run until this call.
    if (gAudio.device != 0) SDL_PauseAudioDevice(gAudio.device, 0);
  }
  return true;
}

void Audio::Shutdown() {
  if (!gAudio.initialized) return;
  if (gAudio.device != 0) {
    SDL_CloseAudioDevice(gAudio.device);  // waits for a running callback to return
    gAudio.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  gAudio.mixer.StopAll();
  // Swapping with an empty vector releases the memory, which clear() would not do.
  for (auto& e : gAudio.effects) std::vector<float>().swap(e);
  gAudio.initialized = false;
}

bool Audio::IsInitialized() { return gAudio.initialized; }

bool Audio::HasDevice() { return gAudio.device != 0; }

void Audio::Play(SoundId id, float gain, float pitch) {
  if (!gAudio.initialized) return;
  const auto index = static_cast<std::size_t>(id);
  if (index >= gAudio.effects.size()) return;
  const std::vector<float>& samples = gAudio.effects[index];
  const float spread = EffectPitchSpread(id);
  // A spread of 0.06 turns pitch 1 into something between 0.94 and 1.06. This runs outside the
  // lock because the callback never touches the spread state.
  if (spread > 0.0f) pitch *= 1.0f + spread * NextSpread();
  DeviceLock lock;
  gAudio.mixer.Start(samples.data(), static_cast<int>(samples.size()), gain, pitch);
}

void Audio::StopAll() {
  DeviceLock lock;
  gAudio.mixer.StopAll();
}

int Audio::ActiveVoices() {
  DeviceLock lock;
  return gAudio.mixer.ActiveVoices();
}

void Audio::RenderMixToBuffer(float* out, int frames) {
  DeviceLock lock;
  MixUnlocked(out, frames);
}

// Xorshift maps 0 to 0 for ever, so a zero seed is replaced by 1.
void Audio::SeedPitchSpread(unsigned seed) { gAudio.spread = seed != 0 ? seed : 1u; }

}  // namespace eng
