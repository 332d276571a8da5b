// Smooth procedural shake of a virtual camera's position and rotation.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

namespace eng {

// Sits on a virtual camera's object. The offsets are multi-octave value noise scaled by the
// profile amplitudes and m_AmplitudeGain (0 = no offset at all); the noise clock runs at
// m_FrequencyGain times scaled time, so changing the gain never jumps.
class CameraNoise : public Component {
 public:
  float m_AmplitudeGain = 1.f;
  float m_FrequencyGain = 1.f;
  // The profile.
  glm::vec3 positionAmplitude{0.05f, 0.05f, 0.f};  // world units along the camera's axes
  glm::vec3 rotationAmplitude{0.6f, 0.6f, 0.3f};   // degrees of pitch, yaw and roll
  float frequency = 1.5f;                          // noise cycles per second at gain 1
  int octaves = 2;
  int seed = 0;

  static void Describe(TypeBuilder<CameraNoise>& t);

  void SetAmplitudeGain(float gain) { m_AmplitudeGain = gain; }
  void SetFrequencyGain(float gain) { m_FrequencyGain = gain; }

  // Offsets at the current noise time: a position along the camera's own axes and a
  // rotation applied after the camera's.
  glm::vec3 PositionOffset() const;
  glm::quat RotationOffset() const;

  // Advances the noise clock by dt seconds (OnFrame calls it).
  void Advance(float dt) { time_ += dt * m_FrequencyGain; }
  void OnFrame() override;

 private:
  float Channel(int k, float amplitude) const;
  float time_ = 0.f;
};

}  // namespace eng
