// The input state: the mouse as the first touch and the first touch as the mouse, taps
// inside one frame, finger ids, where fingers came down, named buttons and axes, gamepad
// button edges, and the steering direction.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Log.h"
#include "platform/ProcessReset.h"
#include "platform/input/Input.h"

namespace {

using eng::Input;
using eng::Key;
using eng::TouchPhase;

// Feeds raw mouse, finger, key, wheel and gamepad events into the static Input state and reads
// back what a game polls once per frame. A frame starts with BeginFrame, which ages the state:
// press and release edges end, finished touches go and releases held back from the previous frame
// take effect. Feeds after it change the current frame at once. The mouse and the first finger
// stand in for each other, so several tests check one through the other. The state is shared by
// the whole process, so the fixture resets it before and after each test.
class InputState : public ::testing::Test {
 protected:
  void SetUp() override { eng::ProcessReset::Run(); }
  void TearDown() override { eng::ProcessReset::Run(); }
  static TouchPhase Phase0() { return Input::GetTouch(0).phase; }
};

TEST_F(InputState, TheMouseIsTheFirstTouch) {
  Input::BeginFrame();
  Input::FeedMouseMove(10, 20);
  EXPECT_EQ(Input::touchCount(), 0) << "a mouse without a button down is no touch";
  Input::FeedMouseButton(0, true);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Phase0(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Input::BeginFrame();
  // With no new event, a touch that began in the last frame turns stationary; a move later in the
  // same frame turns it to Moved.
  EXPECT_EQ(Phase0(), TouchPhase::Stationary);
  Input::FeedMouseMove(15, 18);
  EXPECT_EQ(Phase0(), TouchPhase::Moved);
  // The movement since the last frame: (15 - 10, 18 - 20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, -2));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::BeginFrame();
  Input::FeedMouseButton(0, false);
  // A lifted touch stays readable as Ended for the rest of its frame and disappears at the next
  // BeginFrame, so pollers get one chance to see it.
  EXPECT_EQ(Phase0(), TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::FeedMouseButton(1, true);
  EXPECT_EQ(Input::touchCount(), 0) << "only the left button stands in for a touch";
  EXPECT_TRUE(Input::GetButton("Fire2"));
}

TEST_F(InputState, ATapInsideOneFrameIsReportedOverTwo) {
  Input::BeginFrame();
  Input::FeedMouseButton(0, true);
  // The release arrives in the same frame as the press and is held back until the next BeginFrame.
  // Applied at once, it would hide the press from code that polls GetMouseButton or GetKey once
  // per frame.
  Input::FeedMouseButton(0, false);
  Input::FeedKey(Key::Space, true);
  Input::FeedKey(Key::Space, false);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_EQ(Phase0(), TouchPhase::Began);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_EQ(Phase0(), TouchPhase::Ended);

  Input::BeginFrame();
  // Fingers get the same delay, and the mouse button that the finger drives follows it.
  Input::FeedFinger(77, TouchPhase::Began, 5, 5);
  Input::FeedFinger(77, TouchPhase::Ended, 5, 5);
  EXPECT_EQ(Phase0(), TouchPhase::Began);
  Input::BeginFrame();
  EXPECT_EQ(Phase0(), TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputState, TheFirstFingerDrivesTheMouseAndNothingCountsTwice) {
  Input::BeginFrame();
  // 9001 and 42 are ids as a device might send them; Input hands out small ids from 0 in order of
  // arrival. The first finger down also becomes the mouse.
  Input::FeedFinger(9001, TouchPhase::Began, 100, 200);
  Input::FeedFinger(42, TouchPhase::Began, 300, 400);
  ASSERT_EQ(Input::touchCount(), 2) << "real touches only; the mouse they drive adds none";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));

  Input::BeginFrame();
  Input::FeedMouseButton(0, false);  // a real mouse cannot release the finger's press
  Input::FeedFinger(42, TouchPhase::Moved, 310, 400);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200)) << "the second finger does not move the mouse";
  // The lift carries a new position, and the mouse takes it over together with the release.
  Input::FeedFinger(9001, TouchPhase::Ended, 120, 200);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(120, 200));

  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // The remaining finger moves to index 0 but keeps its id 1, so code that follows a finger must
  // compare fingerId and not the index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  Input::FeedFinger(5, TouchPhase::Began, 1, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
  // Having id 0 does not make a finger the mouse; what counts is that no other finger was down
  // when it landed.
  EXPECT_FALSE(Input::GetMouseButton(0)) << "it came down while another finger was down";

  Input::BeginFrame();
  // Cancelled touches stay for the rest of the frame with their own phase, so readers can tell an
  // abort from a normal lift.
  Input::CancelAll();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputState, NamedButtonsAndAxes) {
  // Unknown names are logged as errors, so the log is reset and captured here, and its count is
  // checked at the end.
  eng::Log::ResetForTests();
  eng::Log::StartCapture();
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  Input::FeedKey(Key::Space, true);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // Fire1 now has two sources, Space and gamepad A. Letting go of Space alone neither releases the
  // button nor gives an up edge.
  Input::FeedGamepadButton(eng::GamepadButton::A, true);
  Input::BeginFrame();
  Input::FeedKey(Key::Space, false);
  EXPECT_TRUE(Input::GetButton("Fire1")) << "the gamepad still holds it";
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
  Input::FeedGamepadButton(eng::GamepadButton::B, true);
  EXPECT_TRUE(Input::GetButton("Fire2"));

  // Wheel steps add up within a frame and the axis counts 0.1 per notch: (2 + 1) * 0.1 = 0.3.
  Input::FeedWheel(0, 2);
  Input::FeedWheel(0, 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f) << "the wheel counts per frame";

  // Asked twice but reported once; together with the axis below that makes two errors.
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
  eng::Log::StopCapture();
  EXPECT_EQ(eng::Log::ErrorCount(), 2) << "each unknown name is reported once";
  eng::Log::ResetForTests();
}

TEST_F(InputState, MoveDirectionFromKeysAndStick) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    glm::vec2 stick;
    glm::vec2 expected;
  };
  // W and D add up to (1, 1), of length 1.41. Scaled back to length 1, each part is 0.707, so a
  // diagonal is no faster than a straight line.
  const float d = std::sqrt(0.5f);
  // The stick results fit a dead zone of 0.2 with the rest stretched to the full range: 0.15 gives
  // 0, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and 1 stays 1. Keys and stick are added before the
  // clamp, so D with a full stick still gives 1.
  const Case cases[] = {
      {"nothing", {}, {0, 0}, {0, 0}},
      {"W", {Key::W}, {0, 0}, {0, 1}},
      {"left arrow", {Key::Left}, {0, 0}, {-1, 0}},
      {"W and D", {Key::W, Key::D}, {0, 0}, {d, d}},
      {"A and D cancel", {Key::A, Key::D}, {0, 0}, {0, 0}},
      {"stick in the dead zone", {}, {0.15f, 0}, {0, 0}},
      {"stick half way past it", {}, {0, -0.6f}, {0, -0.5f}},
      {"stick full", {}, {1, 0}, {1, 0}},
      {"keys and stick, clamped", {Key::D}, {1, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    // Keys and axes hold their values until fed again, so without this reset one case would steer
    // the next.
    Input::ResetForTests();
    Input::BeginFrame();
    for (Key k : c.keys) Input::FeedKey(k, true);
    Input::FeedGamepadAxis(eng::GamepadAxis::LeftX, c.stick.x);
    Input::FeedGamepadAxis(eng::GamepadAxis::LeftY, c.stick.y);
    const glm::vec2 m = Input::MoveDirection();
    EXPECT_NEAR(m.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(m.y, c.expected.y, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), m.x) << c.name;
  }
}

// A finger that comes down and moves within one frame keeps both points: the press where
// it came down, the position where it is, and the movement between them as this frame's.
TEST_F(InputState, EveryTouchKeepsWhereItCameDown) {
  // Each case wraps press and move for one device, so the same checks run on mouse and finger.
  struct Case {
    const char* name;
    std::function<void(glm::vec2)> down;
    std::function<void(glm::vec2)> move;
  };
  const Case cases[] = {
      {"mouse",
       [](glm::vec2 p) {
         Input::FeedMouseMove(p.x, p.y);
         Input::FeedMouseButton(0, true);
       },
       [](glm::vec2 p) { Input::FeedMouseMove(p.x, p.y); }},
      {"finger", [](glm::vec2 p) { Input::FeedFinger(31, TouchPhase::Began, p.x, p.y); },
       [](glm::vec2 p) { Input::FeedFinger(31, TouchPhase::Moved, p.x, p.y); }},
  };
  const glm::vec2 before(400, 700), down(100, 200), there(130, 260), later(150, 250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::ResetForTests();
    Input::BeginFrame();
    // A delta measured from this resting point would be (-270, -440); measured from the press it
    // is (30, 60).
    Input::FeedMouseMove(before.x, before.y);  // the mouse rests elsewhere before the frame
    Input::BeginFrame();
    c.down(down);
    c.move(there);
    ASSERT_EQ(Input::touchCount(), 1);
    eng::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.pressPosition, down);
    EXPECT_EQ(t.position, there);
    EXPECT_EQ(t.deltaPosition, there - down) << "the first frame's movement is from the press";

    Input::BeginFrame();
    c.move(later);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.pressPosition, down) << "kept while the finger is down";
    // From the second frame on, movement counts from the last frame's position, here (20, -10),
    // while the press point stays put.
    EXPECT_EQ(t.deltaPosition, later - there);
  }
}

TEST_F(InputState, GamepadButtonsReportTheirEdgesOnce) {
  using eng::GamepadButton;
  Input::BeginFrame();
  Input::FeedGamepadButton(GamepadButton::B, true);
  // As with mouse and keys, the release waits for the next BeginFrame, so the down and up edges
  // fall in separate frames and each lasts one frame.
  Input::FeedGamepadButton(GamepadButton::B, false);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::B));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::B)) << "a press and release in one frame is held in it";
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::B));
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::B));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::B));
  // Count is one past the last real button, so the lookup has to check the range before it uses
  // the value as an index.
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::Count)) << "out of range reads as not pressed";
}

}  // namespace
