// A customer on a real navigation surface: walking to the seat, sitting once, the animation
// speed, getting up, the seat release and the return to the pool.
#include "restaurant/Customer.h"

#include "RestaurantTestSupport.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"

namespace {

class CustomerTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    BuildWorld();
  }
  // The floor and its surface, the pool, the order board, the manager, a two-seat table at the
  // origin and a spawn point 10 away.
  void BuildWorld() {
    eng::NavigationSystem::ResetForTests();
    eng::GameObject* floor = scene.CreateObjectForBuild("Floor", nullptr);
    floor->AddComponent<eng::NavMeshFloor>()->size = glm::vec2(40.f);
    floor->AddComponent<eng::NavMeshSurface>();
    scene.FinishBuild(*floor);
    Step();  // the surface is built on its first frame
    MakePool(10);
    MakeCounter();
    MakeManager({burger}, {1.f, 1.f});
    table = MakeTable(2);
    spawn = &scene.CreateObject("Spawn")->transform();
    spawn->SetPosition(glm::vec3(10.f, 0.f, 0.f));
  }

  // A pooled-looking customer sent from the spawn point to seat `seat` of the table.
  Customer* Send(int seat, float stoppingDistance = 0.f) {
    eng::GameObject* o = scene.CreateObjectForBuild("Customer", nullptr);
    auto* c = o->AddComponent<Customer>();
    agent = o->AddComponent<eng::NavMeshAgent>();
    agent->stoppingDistance = stoppingDistance;
    c->myAgent = agent;
    c->animator = AddBodyAnimator(*o);
    scene.FinishBuild(*o);
    c->SetOrigin(spawn);
    c->myTable = table;
    c->SetChairTransform(&table->GetSlotAtIndex(seat)->transform());
    return c;
  }
  // Steps until the table has `busy` seated customers or `seconds` pass; returns the seconds.
  float StepUntilSeated(int busy, float seconds) {
    float t = 0.f;
    while (table->slotBusy < busy && t < seconds) {
      Step();
      t += 1.f / 60.f;
    }
    return t;
  }
  float Velocity(const Customer* c) const { return c->animator->GetFloat("Velocity"); }
  eng::Transform& Seat(int i) const { return table->mySlots[static_cast<size_t>(i)]->transform(); }

  Table* table = nullptr;
  eng::Transform* spawn = nullptr;
  eng::NavMeshAgent* agent = nullptr;
};

TEST_F(CustomerTest, SetOriginPlacesTheCustomerAtTheSpawnPointAtOnce) {
  Customer* c = Send(0);
  EXPECT_EQ(c->transform().position(), spawn->position());
  EXPECT_EQ(c->myTransformOrigin.Get(), spawn);
  EXPECT_EQ(c->theDirection, directionName::CHAIR);
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(c->myChair.Get(), &Seat(0));
}

TEST_F(CustomerTest, TheCustomerSitsOnlyWithinHalfAUnitOfItsSeat) {
  // The agent stands still at the distance of each row (a warp clears its path).
  for (const float distance : {0.4f, 0.6f}) {
    SCOPED_TRACE(distance);
    scene.Clear();
    BuildWorld();
    Customer* c = Send(0);
    Step();
    agent->Warp(Seat(0).position() + glm::vec3(distance, 0.f, 0.f));
    Step(120);
    const bool sits = distance < 0.5f;
    EXPECT_EQ(table->slotBusy, sits ? 1 : 0);
    EXPECT_EQ(agent->enabled(), !sits);
    if (sits) {
      EXPECT_NEAR(glm::distance(c->transform().position(), Seat(0).position()), 0.f, 1e-4f);
    }
  }
}

TEST_F(CustomerTest, ASeatedCustomerSitsExactlyOnceAndTheLastOneMakesTheOrder) {
  Customer* first = Send(0);
  Send(1);
  StepUntilSeated(2, 10.f);
  ASSERT_EQ(table->slotBusy, 2);
  Step(300);
  EXPECT_EQ(table->slotBusy, 2);
  EXPECT_EQ(table->customersIn.size(), 2u);
  EXPECT_TRUE(table->waitingForServe);
  EXPECT_EQ(burgerLabel->GetText(), "2");
  EXPECT_EQ(first->snapRange, 0.5f);
}

TEST_F(CustomerTest, TheAnimationSpeedFollowsTheAgentSpeedOverThree) {
  Customer* c = Send(0);
  Step(60);  // walking at full speed by now
  EXPECT_NEAR(Velocity(c), agent->speed / 3.f, 0.1f);
  EXPECT_NEAR(c->targetAnimVelocityMag, glm::length(agent->velocity()) / 3.f, 1e-5f);
  StepUntilSeated(1, 10.f);
  Step(10);
  EXPECT_NEAR(Velocity(c), 0.f, 1e-6f);
}

TEST_F(CustomerTest, LeavingFreesTheSeatTwoSecondsAfterGettingUpThenThePoolGetsItBack) {
  Customer* c = Send(0);
  StepUntilSeated(1, 10.f);
  Step(40);
  const glm::vec3 seated = c->transform().position();
  c->GoOut();
  EXPECT_EQ(c->theDirection, directionName::SPAWN);
  Step(66);  // 1.1 s: still getting up
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(c->transform().position(), seated);
  Step(48);  // 1.9 s: walking out, the seat still taken
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(table->mySlots[0]->isFree);
  Step(12);  // 2.1 s
  EXPECT_TRUE(table->mySlots[0]->isFree);
  EXPECT_TRUE(c->gameObject().activeSelf()) << "freed before reaching the spawn point";
  Step(600);
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_EQ(c->snapRange, 2.f);
  EXPECT_LT(glm::distance(c->transform().position(), spawn->position()), 2.f);
  EXPECT_GT(glm::distance(c->transform().position(), spawn->position()), 1.f) << "it stops within 2, not on the point";
}

TEST_F(CustomerTest, ACustomerBackAtItsSpawnPointBeforeTheDelayDoesNotKeepItsSeat) {
  spawn->SetPosition(Seat(0).position() + glm::vec3(1.5f, 0.f, 0.f));
  Customer* c = Send(0);
  StepUntilSeated(1, 10.f);
  Step(40);
  c->GoOut();
  Step(78);  // 1.3 s: the agent is on again and already within 2 of the spawn point
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_TRUE(table->mySlots[0]->isFree);
}

TEST_F(CustomerTest, TheBodyTakesOneColourOfThePalette) {
  const std::vector<glm::vec4> palette{{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
  for (int i = 0; i < 6; ++i) {
    eng::GameObject* o = scene.CreateObjectForBuild("Guest", nullptr);
    auto* rig = o->AddComponent<eng::HumanoidRig>();
    auto* c = o->AddComponent<Customer>();
    c->renderer = rig;
    c->colors = palette;
    scene.FinishBuild(*o);
    EXPECT_NE(std::find(palette.begin(), palette.end(), rig->GetBodyColor()), palette.end());
  }
}

}  // namespace
