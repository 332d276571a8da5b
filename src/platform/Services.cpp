// Small process-wide switches: haptics flag, audio volume, target frame rate, scene-reload request.
#include "platform/Services.h"

#include <atomic>
#include <cmath>

namespace eng {
namespace {

bool gHapticsEnabled = true;
// Read by the audio thread, written by the main thread.
std::atomic<float> gVolume{1.f};
int gTargetFrameRate = Application::kDefaultFrameRate;
bool gReloadRequested = false;

}  // namespace

void Haptics::SetEnabled(bool enabled) { gHapticsEnabled = enabled; }
bool Haptics::IsEnabled() { return gHapticsEnabled; }
void Haptics::ResetForTests() { gHapticsEnabled = true; }

void AudioSettings::SetVolume(float volume) {
  if (std::isnan(volume)) volume = 0.f;
  gVolume = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume;
}
float AudioSettings::GetVolume() { return gVolume; }
void AudioSettings::ResetForTests() { gVolume = 1.f; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  gTargetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}
int Application::GetTargetFrameRate() { return gTargetFrameRate; }

void Application::RequestSceneReload() { gReloadRequested = true; }
bool Application::ConsumeSceneReloadRequest() {
  bool requested = gReloadRequested;
  gReloadRequested = false;
  return requested;
}

void Application::ResetForTests() {
  gTargetFrameRate = kDefaultFrameRate;
  gReloadRequested = false;
}

}  // namespace eng
