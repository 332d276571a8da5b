// Tests of trigger contacts delivered to components: order, both objects, switching off, a pad walked onto.
#include <string>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "platform/physics/Collider.h"

namespace eng::phystest {
namespace {

// Writes "<own object> <phase> <other object>" for every trigger hook it hears.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }

 private:
  void Write(const char* phase, Collider& other) {
    log_->push_back(gameObject().GetName() + " " + phase + " " + other.gameObject().GetName());
  }
  std::vector<std::string>* log_;
};

// Pushes its body toward +x at a fixed acceleration, as a movement script on the avatar does.
class ScriptedMover : public Component {
 public:
  float acceleration = 30.0f;
  void OnPhysicsStep() override {
    gameObject().GetComponent<Rigidbody>()->AddForce({acceleration, 0.0f, 0.0f}, ForceMode::Acceleration);
  }
};

// Counts the enters of colliders tagged "Player", the way a pay pad accepts only the avatar.
class PadCounter : public Component {
 public:
  int enters = 0;
  int exits = 0;
  int stays = 0;
  void OnTriggerEnter(Collider& other) override { enters += other.CompareTag("Player"); }
  void OnTriggerStay(Collider& other) override { stays += other.CompareTag("Player"); }
  void OnTriggerExit(Collider& other) override { exits += other.CompareTag("Player"); }
};

class TriggerDeliveryTest : public PhysicsSceneTest {
 protected:
  // A 2 x 2 trigger pad centred at x = 5 (x from 4 to 6) and a ball that overlaps it while
  // 3.5 < x < 6.5, both recording into log.
  void PadAndBall(float ballX) {
    pad = Wall("Pad", {5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    pad->isTrigger = true;
    pad->gameObject().AddComponent<Recorder>(&log);
    GameObject* b = Object("Ball", {ballX, 0.0f, 0.0f});
    ball = b->AddComponent<Rigidbody>();
    b->AddComponent<SphereCollider>();
    b->AddComponent<Recorder>(&log);
  }
  // The entries of log from index from on.
  std::vector<std::string> Since(size_t from) const {
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
  }

  std::vector<std::string> log;
  BoxCollider* pad = nullptr;
  Rigidbody* ball = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerDeliveryTest, EnterStayEveryStepAndExitReachBothObjects) {
  PadAndBall(0.05f);
  ball->SetVelocity({5.0f, 0.0f, 0.0f});  // 0.1 per step
  Steps(100);
  // Entered at the step that brings the ball to x = 3.55 (35th), left at x = 6.55 (65th).
  ASSERT_EQ(log.size(), 2u * 31u);
  EXPECT_EQ(log[0], "Pad enter Ball");
  EXPECT_EQ(log[1], "Ball enter Pad");
  for (size_t i = 2; i < 60; i += 2) {
    EXPECT_EQ(log[i], "Pad stay Ball");
    EXPECT_EQ(log[i + 1], "Ball stay Pad");
  }
  EXPECT_EQ(log[60], "Pad exit Ball");
  EXPECT_EQ(log[61], "Ball exit Pad");
}

struct SwitchCase {
  const char* name;
  void (*switchOff)(BoxCollider& pad, Rigidbody& ball);
  void (*switchOn)(BoxCollider& pad, Rigidbody& ball);
  Lines atOff;  // delivered at the step after switching off
  Lines atOn;   // delivered at the step after switching on again
};

// Switching off while inside ends the contact with one exit to whoever still listens, then
// silence although the volumes overlap; switching on again enters anew.
TEST_F(TriggerDeliveryTest, SwitchingOffWhileInsideExitsOnceAndSwitchingOnEntersAgain) {
  const SwitchCase cases[] = {
      {"pad collider disabled", [](BoxCollider& p, Rigidbody&) { p.SetEnabled(false); },
       [](BoxCollider& p, Rigidbody&) { p.SetEnabled(true); }, Lines{"Pad exit Ball", "Ball exit Pad"},
       Lines{"Pad enter Ball", "Ball enter Pad"}},
      {"ball collider disabled",
       [](BoxCollider&, Rigidbody& b) { b.gameObject().GetComponent<Collider>()->SetEnabled(false); },
       [](BoxCollider&, Rigidbody& b) { b.gameObject().GetComponent<Collider>()->SetEnabled(true); },
       Lines{"Pad exit Ball", "Ball exit Pad"}, Lines{"Pad enter Ball", "Ball enter Pad"}},
      {"ball body disabled", [](BoxCollider&, Rigidbody& b) { b.SetEnabled(false); },
       [](BoxCollider&, Rigidbody& b) { b.SetEnabled(true); }, Lines{"Pad exit Ball", "Ball exit Pad"},
       Lines{"Pad enter Ball", "Ball enter Pad"}},
      {"ball object deactivated: only the pad hears",
       [](BoxCollider&, Rigidbody& b) { b.gameObject().SetActive(false); },
       [](BoxCollider&, Rigidbody& b) { b.gameObject().SetActive(true); }, Lines{"Pad exit Ball"},
       Lines{"Pad enter Ball", "Ball enter Pad"}},
      {"pad object deactivated: only the ball hears", [](BoxCollider& p, Rigidbody&) { p.gameObject().SetActive(false); },
       [](BoxCollider& p, Rigidbody&) { p.gameObject().SetActive(true); }, Lines{"Ball exit Pad"},
       Lines{"Pad enter Ball", "Ball enter Pad"}},
  };
  for (const SwitchCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    Restart();
    log.clear();
    PadAndBall(5.2f);
    Steps(2);
    EXPECT_EQ(log, (Lines{"Pad enter Ball", "Ball enter Pad", "Pad stay Ball", "Ball stay Pad"}));
    size_t mark = log.size();
    sc.switchOff(*pad, *ball);
    Steps(1);
    EXPECT_EQ(Since(mark), sc.atOff);
    mark = log.size();
    Steps(3);
    EXPECT_TRUE(Since(mark).empty());
    sc.switchOn(*pad, *ball);
    Steps(1);
    EXPECT_EQ(Since(mark), sc.atOn);
  }
}

// A new footprint is a new volume: its contacts start over, the exit delivered before the enter.
TEST_F(TriggerDeliveryTest, ResizingAPadWhileInsideExitsBeforeItEntersAgain) {
  PadAndBall(5.2f);
  Steps(2);
  const size_t mark = log.size();
  pad->size = {3.0f, 2.0f, 3.0f};
  Steps(1);
  EXPECT_EQ(Since(mark), (Lines{"Pad exit Ball", "Ball exit Pad", "Pad enter Ball", "Ball enter Pad"}));
}

TEST_F(TriggerDeliveryTest, DisabledComponentsHearNothing) {
  PadAndBall(5.2f);
  pad->gameObject().GetComponent<Recorder>()->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(log, (Lines{"Ball enter Pad", "Ball stay Pad"}));
}

TEST_F(TriggerDeliveryTest, ABodysObjectHearsTheContactsOfItsChildColliders) {
  pad = Wall("Pad", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  pad->isTrigger = true;
  GameObject* cart = Object("Cart", {0.0f, 0.0f, 0.0f});
  cart->AddComponent<Rigidbody>();
  cart->AddComponent<Recorder>(&log);
  GameObject* bumper = Object("Bumper", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), &cart->transform());
  bumper->AddComponent<SphereCollider>();
  bumper->AddComponent<Recorder>(&log);
  Steps(1);
  EXPECT_EQ(log, (Lines{"Bumper enter Pad", "Cart enter Pad"}));
}

// A pad the avatar walks onto: the scripted mover pushes a capsule tagged "Player" across the
// pad into a wall; the pad hears one enter, stays while it is on it, one exit; the wall stops it.
TEST_F(TriggerDeliveryTest, ScriptedCapsuleReachesThePadAndIsStoppedByTheWall) {
  BoxCollider* padBox = Wall("Pad", {6.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 4.0f});  // x from 5 to 7, low
  padBox->isTrigger = true;
  auto* counter = padBox->gameObject().AddComponent<PadCounter>();
  Wall("Wall", {9.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 10.0f});  // face at x = 8.5
  Rigidbody* avatar = Capsule("Avatar", {0.0f, 0.0f, 0.0f}, 3.0f);
  avatar->gameObject().SetTag("Player");
  avatar->gameObject().AddComponent<ScriptedMover>();
  Capsule("Customer", {6.0f, 0.0f, 1.5f});  // on the pad, out of the way, and not tagged

  bool reachedPad = false;
  for (int frame = 0; frame < 300 && !reachedPad; ++frame) {
    Frames(1);
    reachedPad = counter->enters == 1;
  }
  ASSERT_TRUE(reachedPad);
  EXPECT_GT(avatar->transform().position().x, 4.4f) << "entered as its footprint met the pad";
  Frames(300);
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(counter->exits, 1) << "it left the pad on its way to the wall";
  EXPECT_GT(counter->stays, 0);
  EXPECT_NEAR(avatar->transform().position().x, 8.0f, 0.03f) << "radius 0.5 from the wall's face";
}

}  // namespace
}  // namespace eng::phystest
