// SDL events into the input feed, with hand-made events (no display): coordinates, the
// events SDL makes up from touches and from the mouse, keys, pads and window events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace {

using eng::Input;

// Passes hand-built SDL events to eng::HandleSdlEvent and checks what they leave in Input's static
// state and in window, the WindowEvents the handler fills. SetUp resets Input, sets the window and
// pixel sizes and opens a frame, in that order, before a test sends anything. Tests that call
// BeginFrame again separate a press from what follows it. Input, the sizes and the event hook are
// global, so TearDown puts them back for the next test.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::ResetForTests();
    // The first pair is the size in window units, the second in pixels, so mouse coordinates
    // double on both axes.
    eng::SetSdlInputSize(270, 480, 540, 960);  // a window at twice the pixel density
    Input::BeginFrame();
  }
  void TearDown() override {
    // A hook left in place would go on swallowing key events in later tests.
    eng::SetSdlEventHook(nullptr);
    eng::SetSdlInputSize(540, 960, 540, 960);
    Input::ResetForTests();
  }
  void Send(const SDL_Event& e) { eng::HandleSdlEvent(&e, window); }

  static SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // A repeat other than 0 marks a key-down that comes from holding the key, not from a new press.
  static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
  }

  // Lives as long as the test, so several events can be sent and their flags read after each.
  eng::WindowEvents window;
};

TEST_F(SdlInput, MouseCoordinatesAreScaledToPixelsAndFlipped) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 0));
  // The centre of the window unit is scaled, then y is flipped to count from the bottom: x = (10 +
  // 0.5) * 2 = 21, y = 960 - (0 + 0.5) * 2 = 959.
  EXPECT_EQ(Input::mousePosition(), glm::vec2(21, 959));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Send(MouseMotion(0, 134, 479));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(269, 1));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_RIGHT));
  // SDL numbers the right button 3, while Input reads it as button 1 and the left as button 0.
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(SdlInput, MouseEventsMadeUpFromTouchesAreDropped) {
  Send(Finger(SDL_FINGERDOWN, 3, 11, 0.25f, 0.75f));
  // If this were let through, y would become 960 - 360.5 * 2 = 239 instead of the 240 expected
  // below.
  Send(MouseMotion(SDL_TOUCH_MOUSEID, 67, 360));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 67, 360));
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger coordinates are fractions of the window: 0.25 * 540 = 135 and 960 - 0.75 * 960 = 240.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135, 240));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(135, 240)) << "the finger drives the mouse";

  Input::BeginFrame();
  Send(Finger(SDL_FINGERUP, 3, 11, 0.25f, 0.75f));
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 67, 360));
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInput, TouchEventsMadeUpFromTheMouseAreDropped) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
  // This finger lies near the click but not on it: x would be 0.37 * 540 = 199.8, against 201 from
  // the mouse. Equal positions below therefore mean that the touch came from the mouse event
  // alone.
  Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.37f, 0.21f));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Input::mousePosition());
}

TEST_F(SdlInput, KeysWheelAndPads) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE));
  EXPECT_TRUE(Input::GetKeyDown(eng::Key::W));
  EXPECT_TRUE(Input::GetKeyDown(eng::Key::Backquote));
  Input::BeginFrame();
  Send(Key(SDL_KEYUP, SDL_SCANCODE_W));
  // The key is already up, so only a repeat taken for a press could make it read as held again.
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  EXPECT_FALSE(Input::GetKey(eng::Key::W)) << "key repeats are not presses";

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Send(wheel);
  // A flipped wheel reports the opposite sign, so a preciseY of 1 reads as -1.
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -1.f);

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32767;  // pushed forward
  Send(axis);
  // SDL's stick y is negative when pushed forward, so the sign is turned to give +1.
  EXPECT_EQ(Input::MoveDirection(), glm::vec2(0, 1));
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Send(button);
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(SdlInput, WindowEventsAreReported) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  Input::BeginFrame();
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(window.focusLost);
  EXPECT_FALSE(Input::GetKey(eng::Key::A)) << "focus loss lets go of everything";
  // The mouse press also counts as a touch, and losing focus ends it as Canceled, not Ended, so it
  // cannot pass for a finished tap.
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Canceled);

  Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  EXPECT_TRUE(window.resized);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(window.minimized);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_TRUE(window.quitRequested);

  // Returning true consumes the event before it reaches Input. Only key-downs are held back here.
  eng::SetSdlEventHook([](const void* e) { return static_cast<const SDL_Event*>(e)->type == SDL_KEYDOWN; });
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  EXPECT_FALSE(Input::GetKey(eng::Key::D)) << "the hook swallowed it";
}

}  // namespace
