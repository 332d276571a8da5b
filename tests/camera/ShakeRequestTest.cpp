// A level's shake request reaches the one camera shaker of the scene.
#include "camera/ShakeRequest.h"

#include "CameraTestSupport.h"
#include "camera/VirtualCamShaking.h"

namespace {

using cameratest::CameraTest;

// Sends a shake from a ShakeRequest on one object to the VirtualCamShaking on another, and follows
// it through the camera noise's amplitude, which rises to the shaker's intensity at once and falls
// back to zero.
TEST_F(CameraTest, AShakeRequestShakesTheGameViewForTheGivenTime) {
  eng::GameObject* view = Object("GameView");
  view->AddComponent<eng::VirtualCamera>();
  eng::CameraNoise* noise = view->AddComponent<eng::CameraNoise>();
  auto* shaker = view->AddComponent<VirtualCamShaking>();
  shaker->intensity = 1.5f;
  ShakeRequest* request = Object("Level")->AddComponent<ShakeRequest>();
  Frame();
  request->ShakeCamera(0.5f);
  EXPECT_EQ(noise->m_AmplitudeGain, 1.5f);
  // 40 frames are about 0.67 s, past the 0.5 s asked for.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(noise->m_AmplitudeGain, 0.f) << "the shake ends after its time";
}

}  // namespace
