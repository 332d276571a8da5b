// Development helper: writes a synthesised effect to a WAV file for listening and checking.
#include "platform/audio/EffectWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/audio/EffectSynth.h"

namespace eng {
namespace {

// Writes mono float samples as a RIFF/WAVE header followed by 16-bit frames. Integers go out
// lowest byte first by shifting, so the file is little-endian on hosts of either byte order.
// WriteEffectWav synthesises the samples and passes them to WriteWav16, which works out the sizes
// from the sample count before writing and so need not seek back.
void PutU32(std::ofstream& f, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  f.write(b, 4);
}

void PutU16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  f.write(b, 2);
}

}  // namespace

bool WriteWav16(const std::vector<float>& samples, int sampleRate, const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 (WAVE) + 24 (format chunk) + 8 (data header)
  // = 36.
  PutU32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  PutU32(f, 16);  // format chunk size
  PutU16(f, 1);   // PCM
  PutU16(f, 1);   // mono
  PutU32(f, static_cast<std::uint32_t>(sampleRate));
  PutU32(f, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
  PutU16(f, 2);                                           // bytes per frame
  PutU16(f, 16);                                          // bits per sample
  f.write("data", 4);
  PutU32(f, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the product within 16 bits, so the cast cannot wrap.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(f);
}

bool WriteEffectWav(SoundId id, const std::string& path) {
  return WriteWav16(SynthesizeEffect(id, kAudioSampleRate), kAudioSampleRate, path);
}

}  // namespace eng
