// The view-area markers and the frame-rate display.
#include "camera/CameraLimiter.h"

#include <glm/gtc/epsilon.hpp>

#include "CameraTestSupport.h"
#include "camera/FpsDisplay.h"
#include "platform/DataAsset.h"
#include "platform/TextLabel.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PlaneCollider.h"
#include "settings/SettingsData.h"

namespace cameratest {
namespace {

class CameraLimiterTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    eng::PhysicsSystem::Ensure();
    // An orthographic main camera 10 above the ground looking straight down (screen up = +z):
    // 5 units to the top and bottom edges, 5 x 540 / 960 to the sides.
    eng::GameObject* cam = Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 10.f, 0.f});
    cam->transform().SetEulerAngles({90.f, 0.f, 0.f});
    auto* c = cam->AddComponent<eng::Camera>();
    c->orthographic = true;
    c->orthographicSize = 5.f;
    eng::GameObject* water = Object("Water");
    water->SetLayer(4);
    water->AddComponent<eng::PlaneCollider>();
    eng::GameObject* roof = Object("Roof");  // on another layer, between the camera and the water
    roof->transform().SetPosition({0.f, 5.f, 0.f});
    roof->AddComponent<eng::PlaneCollider>();
    limiter = Object("Limiter")->AddComponent<CameraLimiter>();
    limiter->waterPlaneMask = 1u << 4;
    for (int i = 0; i < 4; ++i) {
      markers[i] = &Object("Corner" + std::to_string(i))->transform();
      markers[i]->SetPosition({0.f, -50.f, 0.f});
    }
  }
  void Fill(bool all) {
    for (int i = 0; i < 4; ++i) limiter->frustumToWorld[static_cast<size_t>(i)] = (all || i != 2) ? markers[i] : nullptr;
  }
  CameraLimiter* limiter = nullptr;
  eng::Transform* markers[4] = {};
};

TEST_F(CameraLimiterTest, MarkersGoWhereTheViewCornersMeetTheGround) {
  Fill(true);
  Frame();
  const float side = 5.f * 540.f / 960.f;
  const glm::vec3 expected[4] = {{-side, 0.f, -5.f}, {side, 0.f, -5.f}, {-side, 0.f, 5.f}, {side, 0.f, 5.f}};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(glm::all(glm::epsilonEqual(markers[i]->position(), expected[i], 1e-3f))) << "corner " << i;
}

TEST_F(CameraLimiterTest, OneEmptySlotMovesNoMarker) {
  Fill(false);
  Frame();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(markers[i]->position().y, -50.f) << "corner " << i;
}

TEST_F(CameraLimiterTest, TheFrameRateDisplayShowsOnlyWhenTheSettingsAskForIt) {
  for (bool show : {false, true}) {
    auto* settings = eng::AssetLibrary::Create<SettingsData>(show ? "Shown" : "Hidden");
    settings->showFPS = show;
    eng::GameObject* o = scene.CreateObjectForBuild("Fps", nullptr);
    auto* label = o->AddComponent<eng::TextLabel>();
    o->AddComponent<FpsDisplay>()->gameSettingV = settings;
    scene.FinishBuild(*o);
    EXPECT_EQ(o->activeSelf(), show);
    Frames(40);
    EXPECT_EQ(label->GetText(), show ? "60 FPS" : "");
  }
}

}  // namespace
}  // namespace cameratest
