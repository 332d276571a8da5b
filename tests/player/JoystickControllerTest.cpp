// The joystick controller: camera-relative pushes, the dead zone, normalised steering, facing,
// and switching it off and on.
#include "player/JoystickController.h"

#include <cmath>

#include "JoystickTestSupport.h"
#include "flow/PanelNavigator.h"
#include "flow/UIBehaviourBase.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr glm::vec2 kPress{270, 300};

// The avatar (a body without drag, so pushes add up) with its controller, and the joystick.
class JoystickControllerTest : public JoystickTest {
 protected:
  void SetUp() override {
    JoystickTest::SetUp();
    ref = eng::AssetLibrary::Create<JoystickRef>("Joystick");
    joystick = MakeJoystick([this](CustomJoystick& j) {
      j.joysticRef = ref;
      j.deadZone = 0.2f;
    });
  }
  void MakeAvatar(float yaw, bool normalized = false) {
    MainCamera({40, yaw, 0});
    eng::GameObject* o = scene.CreateObject("Avatar");
    o->SetActive(false);
    body = o->AddComponent<eng::Rigidbody>();
    body->freezeRotation = true;
    o->AddComponent<eng::CapsuleCollider>();
    controller = o->AddComponent<JoystickController>();
    controller->joystickRef = ref;
    controller->speed = 10.f;
    controller->normalized = normalized;
    o->SetActive(true);
    Step();
  }
  glm::vec3 Velocity() const { return body->velocity(); }

  JoystickRef* ref = nullptr;
  CustomJoystick* joystick = nullptr;
  eng::Rigidbody* body = nullptr;
  JoystickController* controller = nullptr;
};

TEST_F(JoystickControllerTest, JoystickUpPointsWhereTheCameraLooks) {
  struct Case {
    float yaw;
    glm::vec2 offset;     // pixels
    glm::vec3 expected;  // direction of the push
  };
  const Case cases[] = {
      {0.f, {0, 50}, {0, 0, 1}},
      {90.f, {0, 50}, {1, 0, 0}},
      {90.f, {50, 0}, {0, 0, -1}},
      {180.f, {0, 50}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    TearDown();
    SetUp();
    MakeAvatar(c.yaw);
    Deflect(*joystick, kPress, c.offset);
    Step(30);
    EXPECT_NEAR(glm::length(controller->targetVelocity), 10.f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(controller->targetVelocity), c.expected), 1.f, 1e-4f);
    EXPECT_GT(glm::dot(Velocity(), c.expected), 3.f) << "the body accelerates that way";
    EXPECT_GT(glm::dot(body->transform().forward(), c.expected), 0.99f) << "and turns to face it";
  }
}

TEST_F(JoystickControllerTest, ADeflectionInsideTheDeadZoneNeitherPushesNorTurns) {
  MakeAvatar(90.f);
  Deflect(*joystick, kPress, {0, 50});
  Step(30);
  const glm::quat facing = body->transform().rotation();
  eng::PointerEventData up = At(kPress);
  joystick->OnPointerUp(up);
  Step(2);  // the push of the frame before the release still lands in the next step
  body->SetVelocity(glm::vec3(0.f));
  Deflect(*joystick, kPress, {0, -9});  // 0.18 of the half size, inside 0.2
  Step(10);
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f));
  EXPECT_NEAR(glm::length(Velocity()), 0.f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(body->transform().rotation(), facing)), 1.f, 1e-5f);
}

TEST_F(JoystickControllerTest, NormalisedSteeringGivesFullSpeedJustBeyondTheDeadZone) {
  struct Case {
    bool normalized;
    float expectedSpeed;
  };
  for (const Case c : {Case{true, 10.f}, Case{false, 2.5f}}) {
    TearDown();
    SetUp();
    MakeAvatar(0.f, c.normalized);
    Deflect(*joystick, kPress, {0, 12.5f});  // 0.25
    Step();
    EXPECT_NEAR(glm::length(controller->targetVelocity), c.expectedSpeed, 1e-3f);
  }
}

TEST_F(JoystickControllerTest, ASwitchedOffControllerLetsTheBodyCoast) {
  MakeAvatar(0.f);
  body->drag = 2.f;
  Deflect(*joystick, kPress, {0, 50});
  Step(30);
  const float moving = glm::length(Velocity());
  ASSERT_GT(moving, 1.f);
  controller->DeactiveController();
  Step(30);
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f));
  EXPECT_LT(glm::length(Velocity()), moving * 0.6f) << "slowed down by its drag alone";

  // Back on: the held deflection is forgotten until the joystick is touched again.
  controller->ActiveController();
  EXPECT_TRUE(controller->active);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
  Step();
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f));
}

TEST_F(JoystickControllerTest, ANotActivatedJoystickMovesNothing) {
  MakeAvatar(0.f);
  Deflect(*joystick, kPress, {0, 50});
  joystick->Disable();
  Step(10);
  EXPECT_EQ(controller->inputDirection, glm::vec2(0.f));
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f));
}

TEST_F(JoystickControllerTest, SpeedCanBeChangedScaledAndReset) {
  MakeAvatar(0.f);
  EXPECT_EQ(controller->initialSpeed, 10.f);
  controller->ChangeSpeed(4.f);
  controller->SetSpeedFactor(0.5f);
  Deflect(*joystick, kPress, {0, 50});
  Step();
  EXPECT_NEAR(glm::length(controller->targetVelocity), 2.f, 1e-4f);
  controller->ResetSpeed();
  EXPECT_EQ(controller->speed, 10.f);
}

// A drag held while a panel opens (the avatar walks into the shop) or while the game is
// not in play pushes nothing, however far the joystick is deflected; play resumes after.
TEST_F(JoystickControllerTest, APanelOrAGameOutOfPlayStopsThePush) {
  MakeAvatar(0.f);
  eng::GameObject* panelObject = scene.CreateObject("Panel");
  panelObject->AddComponent<eng::RectTransform>();
  panelObject->AddComponent<eng::Canvas>();
  auto* panel = panelObject->AddComponent<UIBehaviourBase>();
  Deflect(*joystick, kPress, {0, 50});
  Step();
  ASSERT_GT(glm::length(controller->targetVelocity), 1.f);

  panel->Open();
  Step();
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f)) << "panel open";
  panel->Close();
  Step();
  EXPECT_GT(glm::length(controller->targetVelocity), 1.f) << "panel closed (fading out counts as closed)";

  // A navigator whose flow is not in its play state: the flow is authored but not running.
  eng::GameObject* flowObject = scene.CreateObject("Flow");
  auto* machine = flowObject->AddComponent<StateMachineManager>();
  auto* navigator = flowObject->AddComponent<PanelNavigator>();
  navigator->flow = machine;
  navigator->playState = eng::AssetLibrary::Create<State>("InGame");
  Step();
  EXPECT_FALSE(PanelNavigator::PlayHasControls());
  EXPECT_EQ(controller->targetVelocity, glm::vec3(0.f)) << "out of play";
  flowObject->SetActive(false);
  Step();
  EXPECT_GT(glm::length(controller->targetVelocity), 1.f) << "no navigator: nothing holds play back";
}

}  // namespace
