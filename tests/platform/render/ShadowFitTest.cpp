// The shadow frame covers the ground the camera sees and what stands on it.
#include "platform/render/ShadowFit.h"

#include <cmath>

#include <gtest/gtest.h>

namespace eng {
namespace {

bool Inside(const ShadowFrame& f, const glm::vec3& p) {
  const glm::vec4 c = f.viewProjection * glm::vec4(p, 1.f);
  return std::abs(c.x) <= 1.f && std::abs(c.y) <= 1.f && std::abs(c.z) <= 1.f;
}

TEST(ShadowFit, CoversTheVisibleGroundAndCastersAboveIt) {
  CameraParams follow;
  follow.fieldOfView = 40.f;
  follow.position = glm::vec3(0.f, 11.f, -9.f);
  follow.rotation = LookRotation(glm::vec3(0.f, 0.f, 2.5f) - follow.position);
  CameraParams top;
  top.orthographic = true;
  top.orthographicSize = 8.f;
  top.position = glm::vec3(5.f, 20.f, 5.f);
  top.rotation = LookRotation(glm::vec3(0.f, -1.f, 0.2f));
  LightParams light;
  for (const CameraParams& camera : {follow, top}) {
    const ShadowFrame f = FitShadowFrame(camera, light, 2048);
    EXPECT_GT(f.texelWorldSize, 0.f);
    for (const glm::vec2 v : {glm::vec2(0.02f, 0.02f), glm::vec2(0.98f, 0.02f), glm::vec2(0.5f, 0.5f), glm::vec2(0.98f, 0.98f)}) {
      glm::vec3 ground;
      ASSERT_TRUE(IntersectHorizontalPlane(ViewportPointToRay(camera, v), 0.f, ground));
      EXPECT_TRUE(Inside(f, ground));
      // A caster standing there, and one further up towards the sun that shades it.
      EXPECT_TRUE(Inside(f, ground + glm::vec3(0.f, 3.f, 0.f)));
      EXPECT_TRUE(Inside(f, ground - glm::normalize(light.direction) * 10.f));
    }
  }
}

TEST(ShadowFit, TheTexelGridStaysPutWhileTheCameraSlides) {
  CameraParams c;
  c.position = glm::vec3(0.f, 11.f, -9.f);
  c.rotation = LookRotation(glm::vec3(0.f, -11.f, 11.5f));
  const LightParams light;
  const ShadowFrame a = FitShadowFrame(c, light, 1024);
  c.position.x += 0.37f;
  const ShadowFrame b = FitShadowFrame(c, light, 1024);
  ASSERT_FLOAT_EQ(a.texelWorldSize, b.texelWorldSize);
  // A fixed world point lands at the same sub-texel offset in both frames.
  const glm::vec3 p(1.234f, 0.f, 2.345f);
  const glm::vec4 ca = a.viewProjection * glm::vec4(p, 1.f), cb = b.viewProjection * glm::vec4(p, 1.f);
  const float ta = (ca.x * 0.5f + 0.5f) * 1024.f, tb = (cb.x * 0.5f + 0.5f) * 1024.f;
  const float shift = ta - tb;
  EXPECT_NEAR(shift, std::round(shift), 5e-2f);
}

}  // namespace
}  // namespace eng
