// Secondary motion: a springy child lags behind a moving parent, settles, and returns to rest when off.
#include "platform/animation/SecondaryMotion.h"

#include "AnimTestScene.h"

namespace eng {
namespace {

// A hat hangs from a body whose component treats it as a springy bone limited to a lag of 0.2.
// Walk() drives the parent frame by frame, and the tests read either the reported lag or the hat's
// local pose.
class SecondaryMotionTest : public animtest::AnimScene {
 protected:
  void SetUp() override {
    AnimScene::SetUp();
    Load(R"([{"name": "Body", "components": [{"type": "SecondaryMotion", "bones": ["Body/Hat"], "maxDistance": 0.2}],
             "children": [{"name": "Hat", "position": [0, 1, 0]}]}])");
    wobble = Find("Body").GetComponent<SecondaryMotion>();
    hat = &Find("Body/Hat").transform();
  }
  // Moves the body along +x at `speed` for `frames` frames.
  void Walk(float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      Transform& body = Find("Body").transform();
      // The body moves before the step, so the same frame's update already sees the motion. A
      // speed of 0 just lets time pass.
      body.SetPosition(body.position() + glm::vec3(speed * animtest::kFrame, 0.f, 0.f));
      Step();
    }
  }
  SecondaryMotion* wobble = nullptr;
  Transform* hat = nullptr;
};

TEST_F(SecondaryMotionTest, TrailsBehindTheMotionWithinTheLimit) {
  Walk(3.f, 20);
  const glm::vec3 lag = wobble->Lag(0);
  EXPECT_LT(lag.x, -0.01f) << "the hat trails behind";
  EXPECT_LE(glm::length(lag), 0.2f + 1e-5f);
  EXPECT_GT(glm::angle(hat->localRotation()), 0.01f) << "and leans";
  Walk(0.f, 240);
  EXPECT_LT(glm::length(wobble->Lag(0)), 1e-3f) << "it settles once the body stops";
}

TEST_F(SecondaryMotionTest, SwitchedOffItSnapsBackToRest) {
  Walk(3.f, 10);
  // Without real lag here the checks below would pass for nothing.
  ASSERT_GT(glm::length(wobble->Lag(0)), 0.01f);
  wobble->SetEnabled(false);
  // No step runs in between, so disabling must itself restore the rest pose, and exactly.
  EXPECT_EQ(hat->localPosition(), glm::vec3(0.f, 1.f, 0.f));
  EXPECT_EQ(hat->localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  Walk(3.f, 10);
  EXPECT_EQ(hat->localPosition(), glm::vec3(0.f, 1.f, 0.f)) << "and stays there while off";
}

}  // namespace
}  // namespace eng
