// Development helper: writes a synthesised effect to a WAV file for listening and checking.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundId.h"

namespace eng {

// Writes mono samples in [-1, 1] as a 16-bit PCM WAV file. Returns false when the file
// cannot be written.
bool WriteWav16(const std::vector<float>& samples, int sampleRate, const std::string& path);

// Synthesises the effect at kAudioSampleRate and writes it as a 16-bit mono WAV file.
bool WriteEffectWav(SoundId id, const std::string& path);

}  // namespace eng
