// The follow camera: the group's centre and spread, following along chosen axes with its
// smoothing, delayed start and stop, the fixed angles, and the zoom distance.
#include "camera/CameraFollower.h"

#include <glm/gtc/epsilon.hpp>

#include "CameraTestSupport.h"

namespace cameratest {
namespace {

// Checks a follow rig by building it in the fixture's scene, giving it targets, stepping the
// engine and reading back the transforms of the rig and its child camera. MakeRig applies the
// caller's settings before it finishes the build, so the creation hook already sees fields such as
// onAwake. `camera` refers to the camera of the rig built last and is not to be used after
// scene.Clear(), so the loops make a new rig per case. Where a test needs an exact landing, it
// steps a third of a second at speed 3, a factor of 1, which closes the whole gap at once.
class CameraFollowerTest : public CameraTest {
 protected:
  // A rig at `at` with a child camera; `setup` runs before its creation hook.
  CameraFollower* MakeRig(const glm::vec3& at, const std::function<void(CameraFollower&)>& setup = {}) {
    eng::GameObject* o = scene.CreateObjectForBuild("Rig", nullptr);
    o->transform().SetPosition(at);
    camera = scene.CreateObjectForBuild("View", &o->transform())->AddComponent<eng::Camera>();
    auto* f = o->AddComponent<CameraFollower>();
    f->cam = camera;
    if (setup) setup(*f);
    scene.FinishBuild(*o);
    return f;
  }
  eng::Transform* Target(const glm::vec3& at) {
    eng::GameObject* o = Object("Target");
    o->transform().SetPosition(at);
    return &o->transform();
  }
  std::vector<eng::Transform*> Targets(const std::vector<glm::vec3>& at) {
    std::vector<eng::Transform*> out;
    for (const glm::vec3& p : at) out.push_back(Target(p));
    return out;
  }
  eng::Camera* camera = nullptr;
};

TEST_F(CameraFollowerTest, CentreIsTheBoxCentreAndSpreadItsWidthAlongX) {
  struct Case {
    std::vector<glm::vec3> targets;
    glm::vec3 centre;
    float spread;
    float averageX;  // what GetCurrentOffset takes as the centre
  };
  // The spread counts only X: the third case lies 10 apart along Z and still has spread 0. The
  // fourth case separates the two kinds of centre: the box gives (0 + 20) / 2 = 10, the average (0
  // + 1 + 20) / 3 = 7.
  const std::vector<Case> cases = {
      {{{3.f, 1.f, 2.f}}, {3.f, 1.f, 2.f}, 0.f, 3.f},
      {{{0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}}, {10.f, 0.f, 0.f}, 20.f, 10.f},
      {{{0.f, 0.f, -4.f}, {0.f, 0.f, 6.f}}, {0.f, 0.f, 1.f}, 0.f, 0.f},
      {{{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {20.f, 0.f, 0.f}}, {10.f, 0.f, 0.f}, 20.f, 7.f},
      {{{-2.f, 4.f, 0.f}, {6.f, -2.f, 3.f}}, {2.f, 1.f, 1.5f}, 8.f, 2.f},
  };
  for (const Case& c : cases) {
    CameraFollower* f = MakeRig(glm::vec3(0.f, 10.f, 0.f));
    f->SetTargets(Targets(c.targets));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(f->GetCenterPoint(), c.centre, 1e-5f))) << c.targets.size() << " targets";
    EXPECT_FLOAT_EQ(f->GetGreatestDistance(), c.spread);
    // Refreshes centerPoint and offset from the average of the targets. The rig stands at x = 0,
    // so offset.x is 0 minus that average, -7 in the fourth case.
    f->GetCurrentOffset();
    EXPECT_FLOAT_EQ(f->centerPoint.x, c.averageX);
    EXPECT_FLOAT_EQ(f->offset.x, -c.averageX);
    scene.Clear();
  }
}

TEST_F(CameraFollowerTest, TheRigClosesTheFrameTimeTimesSpeedOfTheGapOnItsAxes) {
  CameraFollower* f = MakeRig(glm::vec3(0.f, 10.f, 0.f), [](CameraFollower& c) {
    c.movingAxes = static_cast<CameraFollower::Axes>(5);  // X and Z
    c.offset = {0.f, 2.f, -6.f};
    c.follow = true;
  });
  // The goal is target plus offset: (12, 0, 6) + (0, 2, -6) = (12, 2, 0). Z is followed but
  // already at its goal, and Y would head for 2 if its axis were on.
  f->SetTargets(Target({12.f, 0.f, 6.f}));
  Frame();
  // goal (12, -, 0): 1/60 of the gap per frame at speed 1
  EXPECT_NEAR(f->transform().position().x, 12.f / 60.f, 1e-4f);
  EXPECT_NEAR(f->transform().position().z, 0.f, 1e-4f);
  EXPECT_EQ(f->transform().position().y, 10.f) << "Y is not followed";
  f->smoothSpeed = 3.f;
  eng::Engine::Step(scene, 1.f / 3.f, false);  // speed x frame time >= 1: a snap
  EXPECT_TRUE(glm::all(glm::epsilonEqual(f->transform().position(), glm::vec3(12.f, 10.f, 0.f), 1e-4f)));
}

TEST_F(CameraFollowerTest, StartAndStopFollowWaitTheirDelay) {
  CameraFollower* f = MakeRig(glm::vec3(0.f), [](CameraFollower& c) { c.onAwake = true; });
  f->SetTargets(Target({6.f, 0.f, 0.f}));
  EXPECT_FALSE(f->follow);
  Frame();
  EXPECT_TRUE(f->follow) << "onAwake follows after a zero wait";
  // 2 s are 120 frames of 1/60 s. Checking after 118 and again after 122 leaves two frames on
  // either side for rounding in the summed frame times.
  f->StopFollow(2.f);
  Frames(118);
  EXPECT_TRUE(f->follow);
  // A frame closes only a sixtieth of the gap, so the rig is still short of the target here, and
  // the comparison with `stopped` can show that it moved on until the delay ran out.
  const float x = f->transform().position().x;
  Frames(4);
  EXPECT_FALSE(f->follow);
  const float stopped = f->transform().position().x;
  EXPECT_GT(stopped, x);
  Frames(10);
  EXPECT_EQ(f->transform().position().x, stopped);
  EXPECT_EQ(CameraFollower::I.Get(), f);
}

TEST_F(CameraFollowerTest, WithoutLookingTheRigTurnsToTheAllowedFixedAngles) {
  CameraFollower* f = MakeRig(glm::vec3(0.f), [](CameraFollower& c) {
    c.follow = true;
    c.smoothSpeed = 3.f;
    c.canRotateX = true;
    c.angleX = 50.f;
    c.angleY = 30.f;  // not allowed: stays 0
  });
  f->SetTargets(Target({0.f, 0.f, 0.f}));
  eng::Engine::Step(scene, 1.f / 3.f, false);
  const glm::vec3 e = f->transform().eulerAngles();
  EXPECT_NEAR(e.x, 50.f, 1e-3f);
  EXPECT_NEAR(e.y, 0.f, 1e-3f);
}

TEST_F(CameraFollowerTest, ZoomDistanceFollowsTheSpreadUntilAFixedZoomIsSet) {
  struct Case {
    std::vector<glm::vec3> targets;
    float distance;  // maxZoom 20 .. minZoom 10 as scale sum x spread goes 0 .. 50
  };
  const float unit = std::sqrt(3.f);  // length of a unit scale vector
  // The scale sum adds up the lengths of the targets' scale vectors. Two unscaled targets give 2 x
  // 1.732 = 3.464; times a spread of 7.217 that is 25, half of 50, hence 15. In the last case
  // 3.464 x 40 = 138.6 passes 50 and the distance stays at minZoom.
  const std::vector<Case> cases = {
      {{{4.f, 0.f, 0.f}}, 20.f},
      {{{0.f, 0.f, 0.f}, {25.f / (2.f * unit), 0.f, 0.f}}, 15.f},
      {{{0.f, 0.f, 0.f}, {40.f, 0.f, 0.f}}, 10.f},
  };
  for (const Case& c : cases) {
    CameraFollower* f = MakeRig(glm::vec3(0.f), [](CameraFollower& r) {
      r.follow = true;
      r.zoomFollow = true;
      r.minZoom = 10.f;
      r.maxZoom = 20.f;
      r.zoomSmoothSpeed = 3.f;
    });
    f->SetTargets(Targets(c.targets));
    eng::Engine::Step(scene, 1.f / 3.f, false);
    // The camera is a child of the rig, so the zoom is its distance back along the local Z axis,
    // hence the minus sign.
    EXPECT_NEAR(camera->transform().localPosition().z, -c.distance, 1e-3f) << c.targets.size() << " targets";
    // 7 lies below minZoom, so this also shows that a fixed zoom is not held to the minZoom to
    // maxZoom range.
    f->SetFixedZoom(7.f);
    eng::Engine::Step(scene, 1.f / 3.f, false);
    EXPECT_NEAR(camera->transform().localPosition().z, -7.f, 1e-3f);
    scene.Clear();
  }
}

TEST_F(CameraFollowerTest, NoTargetsNoMove) {
  CameraFollower* f = MakeRig(glm::vec3(1.f, 2.f, 3.f), [](CameraFollower& c) { c.follow = true; });
  f->SetTargets(Target({9.f, 0.f, 0.f}));
  // Following stays on with an empty list. The rig must then hold its place rather than head for a
  // default centre such as the origin.
  f->RemoveTargets(f->targets[0].Get());
  Frames(10);
  EXPECT_EQ(f->transform().position(), glm::vec3(1.f, 2.f, 3.f));
  f->GetCurrentOffset();
  EXPECT_EQ(f->offset, glm::vec3(1.f, 2.f, 3.f)) << "with no targets the offset is the rig's position";
}

}  // namespace
}  // namespace cameratest
