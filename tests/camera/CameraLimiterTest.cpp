// The view-area markers and the frame-rate display.
#include "camera/CameraLimiter.h"

#include <glm/gtc/epsilon.hpp>

#include "CameraTestSupport.h"
#include "camera/CameraFollower.h"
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

// A follow rig like the game's (26 up, 16.9 behind, looking down at 57 degrees, a 50 degree
// lens) bounded by a limiter; the target is a plain object moved by the test.
class BoundedFollowTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    target = &Object("Target")->transform();
    eng::GameObject* rig = Object("Rig");
    limiter = rig->AddComponent<CameraLimiter>();
    limiter->keepInside = true;
    limiter->boundsMin = {-21.f, -25.f};
    limiter->boundsMax = {21.f, 45.f};
    limiter->fieldOfView = 50.f;
    follower = rig->AddComponent<CameraFollower>();
    follower->targets.push_back(target);
    follower->offset = {0.f, 26.f, -16.9f};
    follower->smoothSpeed = 5.f;
    follower->canRotateX = true;
    follower->angleX = 57.f;
    follower->follow = true;
    follower->limiter = limiter;
    rig->transform().SetPosition(follower->offset);
    rig->transform().SetEulerAngles({57.f, 0.f, 0.f});
  }
  glm::vec4 Footprint() const {
    glm::vec4 rect(0.f);
    EXPECT_TRUE(limiter->GroundFootprint(follower->transform().position(), follower->transform().rotation(), rect));
    return rect;
  }
  void Run(float seconds, float dt) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) eng::Engine::Step(scene, dt, false);
  }
  eng::Transform* target = nullptr;
  CameraLimiter* limiter = nullptr;
  CameraFollower* follower = nullptr;
};

// Whatever the frame rate, a target walking far past the bounds pulls the view only up to
// them, and a target inside them is framed as without a limiter.
TEST_F(BoundedFollowTest, TheViewStopsAtTheBoundsAndFollowsFreelyInside) {
  for (float dt : {1.f / 60.f, 0.1f}) {
    target->SetPosition({0.f, 0.f, -60.f});
    Run(6.f, dt);
    const glm::vec4 far = Footprint();
    EXPECT_NEAR(far.y, -25.f, 0.05f) << "dt " << dt;  // the near edge rests on the bound
    EXPECT_NEAR(far.x, -far.z, 0.05f) << "dt " << dt;  // still centred across
    target->SetPosition({0.f, 0.f, 0.f});
    Run(6.f, dt);
    EXPECT_NEAR(follower->transform().position().z, -16.9f, 0.05f) << "dt " << dt;
    EXPECT_GT(Footprint().y, -25.f) << "dt " << dt;
  }
}

// A view wider than the bounds is centred on them; a limiter that is off leaves the goal.
TEST_F(BoundedFollowTest, AViewWiderThanTheBoundsIsCentredAndAnOffLimiterChangesNothing) {
  limiter->boundsMin = {-2.f, -100.f};
  limiter->boundsMax = {4.f, 100.f};
  target->SetPosition({30.f, 0.f, 0.f});
  Run(4.f, 1.f / 60.f);
  const glm::vec4 rect = Footprint();
  EXPECT_NEAR(0.5f * (rect.x + rect.z), 1.f, 0.05f);
  limiter->keepInside = false;
  const glm::vec3 goal(30.f, 26.f, -16.9f);
  EXPECT_EQ(limiter->KeepInside(goal, follower->transform().rotation()), goal);
}

// Looking up past the horizon the view has no far edge: the goal is left alone.
TEST_F(BoundedFollowTest, AViewAboveTheHorizonIsNotBounded) {
  const glm::quat level = eng::QuatFromEuler({0.f, 0.f, 0.f});
  glm::vec4 rect;
  EXPECT_FALSE(limiter->GroundFootprint({0.f, 5.f, -100.f}, level, rect));
  EXPECT_EQ(limiter->KeepInside({0.f, 5.f, -100.f}, level), glm::vec3(0.f, 5.f, -100.f));
}

}  // namespace
}  // namespace cameratest
