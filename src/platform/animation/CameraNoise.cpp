// Camera noise offsets.
#include "platform/animation/CameraNoise.h"

#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/animation/ValueNoise.h"

namespace eng {

// Drives six noise channels from one clock: three become a position offset, three a rotation.
// OnFrame advances the clock and the offset getters only read it, so asking twice between frames
// gives the same shake.
void CameraNoise::Describe(TypeBuilder<CameraNoise>& t) {
  t.Field("m_AmplitudeGain", &CameraNoise::m_AmplitudeGain)
      .Field("m_FrequencyGain", &CameraNoise::m_FrequencyGain)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
      .Field("frequency", &CameraNoise::frequency)
      .Field("octaves", &CameraNoise::octaves)
      .Field("seed", &CameraNoise::seed)
      .Op("SetAmplitudeGain", &CameraNoise::SetAmplitudeGain)
      .Op("SetFrequencyGain", &CameraNoise::SetFrequencyGain);
}

// Each channel needs its own noise seed. Seeds are spaced eight apart, so seed 1 uses 8 to 13 and
// seed 2 uses 16 to 21, and neighbouring cameras share no channel.
float CameraNoise::Channel(int k, float amplitude) const {
  const float a = amplitude * m_AmplitudeGain;
  if (a == 0.f) return 0.f;
  return a * ValueNoise(time_ * frequency, static_cast<uint32_t>(seed) * 8u + static_cast<uint32_t>(k), octaves);
}

glm::vec3 CameraNoise::PositionOffset() const {
  return {Channel(0, positionAmplitude.x), Channel(1, positionAmplitude.y), Channel(2, positionAmplitude.z)};
}

// Channels 3 to 5 keep the rotation independent of the position, which uses 0 to 2.
glm::quat CameraNoise::RotationOffset() const {
  return QuatFromEuler({Channel(3, rotationAmplitude.x), Channel(4, rotationAmplitude.y), Channel(5, rotationAmplitude.z)});
}

void CameraNoise::OnFrame() { Advance(Time::deltaTime()); }

}  // namespace eng
