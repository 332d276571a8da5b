// Camera math against known cameras: screen and viewport conversions, rays, matrices.
#include "platform/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// Checks the camera conversions against positions worked out by hand, then against each other:
// screen to world and back, matrix against viewport, and rays against world points. Three cameras
// serve as input: a perspective one at the origin, an orthographic one looking straight down, and
// a tilted one aimed at a ground point. In screen and viewport points, z is the depth along the
// view axis. Comparisons use this tolerance unless a test passes a wider one.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

CameraParams Perspective() {
  CameraParams c;  // at the origin, looking along +Z, 540 x 960, 60 degrees
  return c;
}

CameraParams Orthographic() {
  CameraParams c;
  c.orthographic = true;
  // Half the height of the view in world units: 10 units high, and 10 * 540 / 960 = 5.625 wide.
  c.orthographicSize = 5.f;
  c.position = glm::vec3(2.f, 10.f, -3.f);
  c.rotation = LookRotation(glm::vec3(0.f, -1.f, 0.f));  // straight down
  return c;
}

CameraParams TiltedFollowCamera() {
  CameraParams c;
  c.fieldOfView = 40.f;
  c.position = glm::vec3(1.f, 11.f, -9.f);
  // Aims at the ground point (1, 0, 2.5), which the ray test expects to hit again. Camera and
  // target share x = 1, so the camera tilts down without turning sideways.
  c.rotation = LookRotation(glm::vec3(1.f, 0.f, 2.5f) - c.position);
  return c;
}

TEST(Camera, PerspectiveScreenPointsSpanTheFrustumWithPlusXOnTheRight) {
  const CameraParams c = Perspective();
  // Half of the 60 degree vertical angle gives the half height at depth 1, about 0.577; the aspect
  // ratio makes the half width about 0.325. The top right pixel corner at depth 10 is therefore
  // near (3.25, 5.77, 10).
  const float h = std::tan(glm::radians(30.f));
  const float w = h * 540.f / 960.f;
  struct Case {
    glm::vec3 screen;
    glm::vec3 world;
  } cases[] = {
      {{270.f, 480.f, 10.f}, {0.f, 0.f, 10.f}},
      {{540.f, 960.f, 10.f}, {10.f * w, 10.f * h, 10.f}},
      {{0.f, 0.f, 2.f}, {-2.f * w, -2.f * h, 2.f}},
      {{540.f, 480.f, 1.f}, {w, 0.f, 1.f}},
  };
  for (const Case& k : cases) {
    ExpectNear(ScreenToWorldPoint(c, k.screen), k.world);
    // The result is in pixels, with values in the hundreds, so rounding errors are larger than in
    // world units.
    ExpectNear(WorldToScreenPoint(c, k.world), k.screen, 1e-2f);
  }
}

TEST(Camera, OrthographicScreenPointsKeepTheirSizeAtAnyDepth) {
  const CameraParams c = Orthographic();
  const float halfWidth = 5.f * 540.f / 960.f;
  // The corners lie half a view width and height off the view axis at every depth.
  const glm::vec3 right = c.Right(), up = c.Up();
  for (float depth : {0.f, 4.f, 10.f}) {
    ExpectNear(ScreenToWorldPoint(c, {0.f, 0.f, depth}), c.position - right * halfWidth - up * 5.f + c.Forward() * depth);
    ExpectNear(ScreenToWorldPoint(c, {540.f, 960.f, depth}), c.position + right * halfWidth + up * 5.f + c.Forward() * depth);
  }
  // The camera is 10 above the ground and looks straight down, so the screen centre at depth 10 is
  // the ground point right below it.
  ExpectNear(ScreenToWorldPoint(c, {270.f, 480.f, 10.f}), glm::vec3(2.f, 0.f, -3.f), 1e-3f);
}

TEST(Camera, WorldToScreenInvertsScreenToWorldForEveryKindOfCamera) {
  for (const CameraParams& c : {Perspective(), Orthographic(), TiltedFollowCamera()}) {
    for (const glm::vec3 screen : {glm::vec3(10.f, 20.f, 3.f), glm::vec3(500.f, 900.f, 12.f), glm::vec3(270.f, 0.f, 7.5f)}) {
      const glm::vec3 world = ScreenToWorldPoint(c, screen);
      ExpectNear(WorldToScreenPoint(c, world), screen, 2e-2f);
    }
  }
}

TEST(Camera, ViewProjectionMatrixAgreesWithTheViewportConversion) {
  // The GPU's matrices and the CPU conversions must place a point at the same pixel.
  for (const CameraParams& c : {Perspective(), Orthographic(), TiltedFollowCamera()}) {
    const glm::mat4 vp = ViewProjectionMatrix(c);
    for (const glm::vec3 world : {glm::vec3(0.5f, 0.2f, 5.f), glm::vec3(2.f, 0.f, 2.f), glm::vec3(-1.f, 1.f, 3.f)}) {
      const glm::vec4 clip = vp * glm::vec4(world, 1.f);
      // Dividing by w gives a meaningful position only for points in front of the camera, where w
      // is positive.
      if (clip.w <= 0.f) continue;
      const glm::vec3 viewport = WorldToViewportPoint(c, world);
      // After the division the view spans -1 to 1, while viewport coordinates span 0 to 1, so a
      // centred 0 becomes 0.5.
      EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
      EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    }
  }
}

TEST(Camera, ViewportRaysStartOnTheNearPlaneAndPassThroughThePoint) {
  const CameraParams c = TiltedFollowCamera();
  // The centre ray follows the view axis down to the looked-at point on the ground.
  const Ray centre = ViewportPointToRay(c, {0.5f, 0.5f});
  ExpectNear(centre.direction, c.Forward());
  // Measures the origin's distance along the view axis, which must be the near clip distance and
  // not 0, the camera's own position.
  EXPECT_NEAR(glm::dot(centre.origin - c.position, c.Forward()), c.nearClip, kEps);
  glm::vec3 hit;
  ASSERT_TRUE(IntersectHorizontalPlane(centre, 0.f, hit));
  ExpectNear(hit, glm::vec3(1.f, 0.f, 2.5f), 1e-3f);

  // Corner rays pass through the world point of that corner at any depth.
  for (const glm::vec2 v : {glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(0.f, 1.f), glm::vec2(1.f, 1.f)}) {
    const Ray ray = ViewportPointToRay(c, v);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, kEps);
    const glm::vec3 far = ViewportToWorldPoint(c, glm::vec3(v, 20.f));
    // Camera, near-plane origin and far point lie on one line, so the direction from origin to far
    // point must equal the ray's, whatever depth is chosen.
    ExpectNear(glm::normalize(far - ray.origin), ray.direction, 1e-4f);
  }
  // Screen rays are viewport rays in pixels.
  const Ray pixel = ScreenPointToRay(c, {540.f, 0.f});
  // Pixel x = 540 is the full width, hence viewport x = 1.
  ExpectNear(pixel.direction, ViewportPointToRay(c, {1.f, 0.f}).direction);
}

TEST(Camera, OrthographicRaysAreParallelToTheViewAxis) {
  const CameraParams c = Orthographic();
  for (const glm::vec2 v : {glm::vec2(0.f, 0.f), glm::vec2(0.3f, 0.9f), glm::vec2(1.f, 1.f)}) {
    const Ray ray = ViewportPointToRay(c, v);
    ExpectNear(ray.direction, c.Forward());
    glm::vec3 hit;
    ASSERT_TRUE(IntersectHorizontalPlane(ray, 0.f, hit));
    // From a height of 10 looking straight down, the plane y = 0 lies at depth 10, so the ray's
    // hit and the viewport point at that depth must coincide.
    ExpectNear(hit, ViewportToWorldPoint(c, glm::vec3(v, 10.f)), 1e-3f);
  }
}

TEST(Camera, PointsBehindTheCameraHaveNegativeDepth) {
  const CameraParams c = Perspective();
  EXPECT_LT(WorldToScreenPoint(c, {0.f, 0.f, -5.f}).z, 0.f);
  EXPECT_GT(WorldToScreenPoint(c, {0.f, 0.f, 5.f}).z, 0.f);
}

TEST(Camera, RaysParallelToThePlaneOrPointingAwayMissIt) {
  glm::vec3 hit;
  // The first ray runs level one unit above the plane and the second climbs away from it, so
  // neither reaches y = 0.
  EXPECT_FALSE(IntersectHorizontalPlane(Ray{{0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}}, 0.f, hit));
  EXPECT_FALSE(IntersectHorizontalPlane(Ray{{0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}}, 0.f, hit));
}

TEST(Camera, LookRotationPointsPlusZAlongForwardWithRightFromUpCrossForward) {
  struct Case {
    glm::vec3 forward;
    glm::vec3 right;
  } cases[] = {
      {{0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}},
      {{1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}},
      {{0.f, 0.f, -1.f}, {-1.f, 0.f, 0.f}},
  };
  // Right is up cross forward: for forward (1, 0, 0), (0, 1, 0) x (1, 0, 0) = (0, 0, -1). Up stays
  // +y because all three directions are level.
  for (const Case& k : cases) {
    const glm::quat q = LookRotation(k.forward);
    ExpectNear(q * glm::vec3(0.f, 0.f, 1.f), k.forward);
    ExpectNear(q * glm::vec3(1.f, 0.f, 0.f), k.right);
    ExpectNear(q * glm::vec3(0.f, 1.f, 0.f), {0.f, 1.f, 0.f});
  }
  // Straight down still gives an orthonormal rotation.
  const glm::quat down = LookRotation(glm::vec3(0.f, -1.f, 0.f));
  // Only the forward axis is checked, since looking along the vertical leaves no level heading to
  // fix the right axis.
  ExpectNear(down * glm::vec3(0.f, 0.f, 1.f), {0.f, -1.f, 0.f});
}

}  // namespace
}  // namespace eng
