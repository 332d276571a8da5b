// Builds the PCM of each sound effect from oscillators, noise and envelopes (no files).
#pragma once

#include <vector>

#include "platform/audio/SoundId.h"

namespace eng {

// Mono samples of one effect at the given rate, in [-1, 1]. Every effect starts and ends
// on exactly 0 (no click), and peaks between -14 and -6 dBFS. The same id and rate always
// give the same samples.
std::vector<float> SynthesizeEffect(SoundId id, int sampleRate);

// Half-width of the random pitch spread applied each time the effect plays (0.05 = the
// pitch is drawn from [0.95, 1.05]); 0 for effects that always sound the same.
float EffectPitchSpread(SoundId id);

}  // namespace eng
