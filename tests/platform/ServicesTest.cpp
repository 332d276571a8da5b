// Tests of the small platform switches: volume range, frame-rate fallback, one-shot reload request.
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks process-wide settings through their setters and getters. The values outlive a test, so
// the volume and frame-rate tests reset them at the end, and the reload test resets first to start
// without a pending request. NaN volume becomes 0, not full volume.
TEST(Services, VolumeIsClampedToUnitRange) {
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {3.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (const auto& c : cases) {
    eng::AudioSettings::SetVolume(c.in);
    EXPECT_EQ(eng::AudioSettings::GetVolume(), c.out) << c.in;
  }
  eng::AudioSettings::ResetForTests();
  EXPECT_EQ(eng::AudioSettings::GetVolume(), 1.f);
}

TEST(Services, FrameRateFallsBackToDefaultWhenNotPositive) {
  eng::Application::SetTargetFrameRate(30);
  EXPECT_EQ(eng::Application::GetTargetFrameRate(), 30);
  eng::Application::SetTargetFrameRate(0);
  EXPECT_EQ(eng::Application::GetTargetFrameRate(), 60);
  eng::Application::ResetForTests();
}

TEST(Services, SceneReloadRequestIsConsumedOnce) {
  eng::Application::ResetForTests();
  EXPECT_FALSE(eng::Application::ConsumeSceneReloadRequest());
  eng::Application::RequestSceneReload();
  // Two requests before a read merge into one, so the second Consume below returns false.
  eng::Application::RequestSceneReload();
  EXPECT_TRUE(eng::Application::ConsumeSceneReloadRequest());
  EXPECT_FALSE(eng::Application::ConsumeSceneReloadRequest());
}

}  // namespace
