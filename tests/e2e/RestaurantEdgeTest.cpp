// The play area ends at the sidewalk: the avatar cannot leave it, and the follow camera shows
// no more than the street beyond the door.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "RestaurantSession.h"
#include "core/SharedRefs.h"
#include "platform/render/Camera.h"
#include "player/CustomJoystick.h"

namespace {

// The walkable lot: inside the walls, and in front of the door the sidewalk up to the kerb
// between the hedges (less the avatar's radius).
constexpr float kInsideHalfWidth = 9.4f;
constexpr float kBackWall = 20.3f;
constexpr float kFrontWall = -12.3f;
constexpr float kSidewalkHalfWidth = 7.05f;
constexpr float kKerb = -17.55f;
// The far side of the road: the picture's bottom edge never reaches past it (a little for
// the camera's shake).
constexpr float kStreetEnd = -25.2f;

class RestaurantEdge : public RestaurantSession {
 protected:
  // A new player: the preference file an earlier run of this test left is dropped first.
  void StartFresh() {
    EndProcess();
    std::filesystem::remove(prefsPath_);
    StartProcess();
  }
  // The lowest ground z in the main camera's picture (its bottom corners).
  static float PictureBottomZ() {
    const eng::Camera* cam = eng::Camera::Main();
    float lowest = 1e9f;
    for (const glm::vec2 corner : {glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f)}) {
      glm::vec3 hit;
      if (eng::IntersectHorizontalPlane(cam->ViewportPointToRay(corner), 0.f, hit)) lowest = std::min(lowest, hit.z);
    }
    return lowest;
  }
};

// Pushing the stick out of the door and along the sidewalk for a long time, at 60 and at 10
// frames per second, never takes the avatar off the lot nor the picture past the street.
TEST_F(RestaurantEdge, TheAvatarStaysOnTheLotAndTheCameraOnTheStreet) {
  struct Push {
    glm::vec2 stick;
    float seconds;
  };
  const Push pushes[] = {{{0.f, -1.f}, 25.f}, {{-1.f, -0.4f}, 10.f}, {{1.f, -0.4f}, 15.f},
                         {{0.3f, -1.f}, 10.f}, {{-1.f, 0.f}, 10.f}};
  for (const float dt : {1.f / 60.f, 0.1f}) {
    StartFresh();
    Step(5);
    PlaceAvatar({0.f, 0.f, 0.f});
    CustomJoystick* stick = eng::AssetLibrary::Find<JoystickRef>("JoystickRef")->joystick.Get();
    ASSERT_NE(stick, nullptr);
    float time = 0.f, lowestPicture = 1e9f, lowestAvatar = 1e9f;
    int outside = 0;
    for (const Push& push : pushes) {
      for (float t = 0.f; t < push.seconds; t += dt) {
        stick->input = push.stick;
        eng::Engine::Step(scene(), dt, false);
        time += dt;
        const glm::vec3 p = avatar().transform().position();
        lowestAvatar = std::min(lowestAvatar, p.z);
        const bool inside = std::abs(p.x) <= kInsideHalfWidth && p.z >= kFrontWall && p.z <= kBackWall;
        const bool onSidewalk = std::abs(p.x) <= kSidewalkHalfWidth && p.z >= kKerb && p.z <= kFrontWall;
        if (!inside && !onSidewalk && ++outside <= 3)
          ADD_FAILURE() << "dt " << dt << ", " << time << " s: the avatar is off the lot at (" << p.x << ", " << p.z
                        << ")";
        if (time > 2.f) lowestPicture = std::min(lowestPicture, PictureBottomZ());  // the blend from the menu is over
      }
    }
    EXPECT_EQ(outside, 0) << "dt " << dt;
    EXPECT_LT(lowestAvatar, -16.f) << "dt " << dt << ": the avatar did reach the kerb";
    EXPECT_GE(lowestPicture, kStreetEnd - 0.3f) << "dt " << dt;
    EXPECT_LT(lowestPicture, kStreetEnd + 0.5f) << "dt " << dt << ": the camera did follow down to the street";
    stick->input = glm::vec2(0.f);
  }
}

}  // namespace
