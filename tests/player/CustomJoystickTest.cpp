// The floating joystick: publishing itself, the rest look, presses that move it under the
// finger (also when the finger moves in the frame it comes down), releases, the switches
// that stop it taking touches, and the steering keys held back by an open panel.
#include "player/CustomJoystick.h"

#include "JoystickTestSupport.h"
#include "flow/UIBehaviourBase.h"
#include "platform/ui/UiEventSystem.h"

namespace {

// Drives a CustomJoystick on a real canvas and checks what a player would see: its place, its
// colours and its direction. SetUp builds the camera and the joystick, then steps one frame, so
// the tests start from a joystick that is published and at rest. Most presses go straight to
// OnPointerDown, OnDrag and OnPointerUp, while the flick test sends raw mouse and finger input
// through the UI event system, and the panel test uses a key. ExpectAtRest is the common yardstick
// for the idle look. Rest and held colours differ, so a missed change shows.
constexpr glm::vec4 kBgRest{1, 1, 1, 0.3f};
constexpr glm::vec4 kBgHeld{1, 1, 1, 0.9f};
constexpr glm::vec4 kHandleRest{0.5f, 0.5f, 0.5f, 1};
constexpr glm::vec4 kHandleHeld{1, 0, 0, 1};

// The background rests 300 canvas units below the centre of the 540 x 960 screen: at pixel
// (270, 330).
class CustomJoystickTest : public JoystickTest {
 protected:
  void SetUp() override {
    JoystickTest::SetUp();
    ref = eng::AssetLibrary::Create<JoystickRef>("Joystick");
    camera = MainCamera({45, 0, 0});
    // The callback runs while the touch area is still inactive, so the reference, rest position
    // and colours are in place when the joystick is created.
    joystick = MakeJoystick([this](CustomJoystick& j) {
      j.joysticRef = ref;
      j.inactivePos = {0, -300};
      j.backgroundInactiveColor = kBgRest;
      j.backgroundActiveColor = kBgHeld;
      j.handleInactiveColor = kHandleRest;
      j.handleActiveColor = kHandleHeld;
    });
    area = touchArea;
    Step();
  }
  glm::vec4 BgColour() const { return background->gameObject().GetComponent<eng::Image>()->color; }
  glm::vec4 HandleColour() const { return handle->gameObject().GetComponent<eng::Image>()->color; }
  // Converts the centre of the background to screen pixels, so it can be compared with pointer
  // positions whatever the anchors are at that moment.
  glm::vec2 BgCentre() const { return background->LocalToScreenPoint(background->rect().center()); }
  void ExpectAtRest() const {
    EXPECT_EQ(background->anchorMin, glm::vec2(0.5f));
    EXPECT_EQ(background->anchorMax, glm::vec2(0.5f));
    EXPECT_EQ(background->anchoredPosition, glm::vec2(0, -300));
    EXPECT_EQ(BgColour(), kBgRest);
    EXPECT_EQ(HandleColour(), kHandleRest);
  }

  JoystickRef* ref = nullptr;
  eng::Camera* camera = nullptr;
  eng::RectTransform* area = nullptr;
  CustomJoystick* joystick = nullptr;
};

TEST_F(CustomJoystickTest, TheFirstFramePublishesItAndPutsItAtRest) {
  EXPECT_EQ(ref->joystick.Get(), joystick);
  EXPECT_EQ(joystick->triggerImage.Get(), area->gameObject().GetComponent<eng::Image>());
  EXPECT_EQ(joystick->mainCam.Get(), camera);
  ExpectAtRest();
  // The canvas scale is 0.5, so 300 units down are 150 pixels: 480 - 150 = 330.
  EXPECT_NEAR(glm::distance(BgCentre(), glm::vec2(270, 330)), 0.f, 1e-3f);
}

TEST_F(CustomJoystickTest, APressMovesItUnderTheFingerAndADragDeflectsIt) {
  eng::PointerEventData press = At({100, 200});
  joystick->OnPointerDown(press);
  // While held, the background is anchored to the lower left corner of its parent instead of the
  // middle; ExpectAtRest later checks that the release puts the middle anchors back.
  EXPECT_EQ(background->anchorMin, glm::vec2(0.f));
  EXPECT_EQ(BgColour(), kBgHeld);
  EXPECT_EQ(HandleColour(), kHandleHeld);
  EXPECT_NEAR(glm::distance(BgCentre(), glm::vec2(100, 200)), 0.f, 1e-3f);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f)) << "pressed at its centre";

  // 25 pixels up from the press, over a half size of 50 pixels, gives a deflection of 0.5.
  eng::PointerEventData drag = At({100, 225});
  joystick->OnDrag(drag);
  EXPECT_NEAR(joystick->Direction().y, 0.5f, 1e-4f);
  EXPECT_NEAR(joystick->Direction().x, 0.f, 1e-4f);

  eng::PointerEventData release = At({100, 225});
  joystick->OnPointerUp(release);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
  ExpectAtRest();
}

TEST_F(CustomJoystickTest, WhileNotActivatedTouchesNeitherMoveNorColourIt) {
  struct Case {
    const char* what;
    // A pointer to the member function lets both switches run through the same checks; they differ
    // in whether the background stays shown.
    void (CustomJoystick::*off)();
    bool backgroundShown;
  };
  const Case cases[] = {{"Disable", &CustomJoystick::Disable, true}, {"Hide", &CustomJoystick::Hide, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (joystick->*c.off)();
    EXPECT_FALSE(joystick->activated);
    EXPECT_FALSE(joystick->triggerImage->raycastTarget) << "the touch area takes no touches";
    EXPECT_EQ(background->gameObject().activeSelf(), c.backgroundShown);
    eng::PointerEventData press = At({100, 200});
    joystick->OnPointerDown(press);
    ExpectAtRest();
    joystick->Enable();
    EXPECT_TRUE(joystick->activated);
    EXPECT_TRUE(joystick->triggerImage->raycastTarget);
    // Hide switches the background object off, so it is put back on here without relying on Enable
    // to do it.
    background->gameObject().SetActive(true);
  }
}

TEST_F(CustomJoystickTest, ShowResetsItAndPopsTheBackgroundIn) {
  eng::PointerEventData press = At({100, 200});
  joystick->OnPointerDown(press);
  // 40 of 50 pixels to the right leaves a deflection to clear, so the zero direction after Show is
  // not simply the starting value.
  eng::PointerEventData drag = At({140, 200});
  joystick->OnDrag(drag);
  joystick->Hide();
  joystick->Show();
  EXPECT_TRUE(joystick->activated);
  EXPECT_TRUE(background->gameObject().activeSelf());
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
  ExpectAtRest();
  // Read before any frame has run: the pop starts from scale zero. After 30 frames (0.5 s) it has
  // begun, and after 65 (about 1.1 s) it must have ended at exactly one.
  EXPECT_EQ(background->transform().localScale(), glm::vec3(0.f));
  Step(30);
  EXPECT_NE(background->transform().localScale(), glm::vec3(0.f));
  Step(35);
  EXPECT_EQ(background->transform().localScale(), glm::vec3(1.f));
}

TEST_F(CustomJoystickTest, ADestroyedJoystickIsWithdrawnFromItsReference) {
  // The joystick component sits on the touch area, so destroying that object takes the joystick
  // with it.
  scene.Destroy(&area->gameObject());
  Step();
  EXPECT_EQ(ref->joystick.Get(), nullptr);
}

// The first frame of every flick: a finger that comes down and moves in one frame centres
// the joystick where it came down, and that move already deflects it.
TEST_F(CustomJoystickTest, AFlickCentresItWhereTheFingerCameDownAndDeflectsItInTheSameFrame) {
  eng::UiEventSystem ui;
  // The engine is given the address of a local, so the system must be removed before the test
  // returns. The checks in the loop are EXPECTs, which carry on after a failure; an ASSERT would
  // return early and skip the removal.
  eng::Engine::AddSystem(&ui);
  struct Case {
    const char* name;
    bool mouse;
  };
  for (const Case c : {Case{"mouse", true}, Case{"finger", false}}) {
    SCOPED_TRACE(c.name);
    // The press and the move are both fed before the single Step, so the joystick meets them in
    // one frame. The centre must come from the first position, 200, and the deflection from the
    // second: 25 / 50 = 0.5.
    eng::Input::BeginFrame();
    if (c.mouse) {
      // A button event carries no position, so the mouse has to be moved to the press point first.
      eng::Input::FeedMouseMove(100, 200);
      eng::Input::FeedMouseButton(0, true);
      eng::Input::FeedMouseMove(100, 225);
    } else {
      eng::Input::FeedFinger(12, eng::TouchPhase::Began, 100, 200);
      eng::Input::FeedFinger(12, eng::TouchPhase::Moved, 100, 225);
    }
    Step();
    EXPECT_NEAR(glm::distance(BgCentre(), glm::vec2(100, 200)), 0.f, 1e-3f);
    EXPECT_NEAR(joystick->Direction().y, 0.5f, 1e-4f);
    EXPECT_EQ(HandleColour(), kHandleHeld);

    eng::Input::BeginFrame();
    c.mouse ? eng::Input::FeedMouseButton(0, false) : eng::Input::FeedFinger(12, eng::TouchPhase::Ended, 100, 225);
    Step();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
    ExpectAtRest();
  }
  eng::Engine::RemoveSystem(&ui);
}

TEST_F(CustomJoystickTest, AnOpenPanelHoldsTheSteeringKeysBack) {
  eng::GameObject* panelObject = scene.CreateObject("Panel");
  panelObject->AddComponent<eng::RectTransform>();
  panelObject->AddComponent<eng::Canvas>();
  auto* panel = panelObject->AddComponent<UIBehaviourBase>();
  Step();
  eng::Input::BeginFrame();
  // The key goes down once and is never fed again. The later BeginFrame calls leave it held, so
  // the direction after Close returns without a new press.
  eng::Input::FeedKey(eng::Key::W, true);
  Step();
  EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));
  panel->Open();
  eng::Input::BeginFrame();
  Step();
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f)) << "let go while the key is still down";
  panel->Close();
  eng::Input::BeginFrame();
  Step();
  EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));
}

}  // namespace
