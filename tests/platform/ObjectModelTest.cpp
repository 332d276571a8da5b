// Scene objects, component hooks, references, search, re-parenting and destruction.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {

// Tests the object model by building small scenes, stepping the engine by hand and comparing hook
// calls, search results or poses with expected values. Recorder writes its hooks through g_log,
// which the ObjectModel fixture points at its own log for the length of a test. Creating, enabling
// and disabling show up in the log at once, while destruction and the per-frame hooks need a Step,
// so tests clear the log between stages to look at one stage alone. The Euler and Yaw tests need
// no scene, and the last test builds its own to check batch creation.
std::vector<std::string>* g_log = nullptr;

class Recorder : public eng::Component {
 public:
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnPhysicsStep() override { Add("physics"); }
  void OnFrame() override { Add("frame"); }
  void OnLateFrame() override { Add("late"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
  std::string tag;

 private:
  // Without a tag the entry is the bare hook name; with tag "a" it reads "a:frame", which tells
  // several recorders apart. A null g_log drops the entry, so hooks outside a fixture test write
  // nothing.
  void Add(const char* what) {
    if (g_log) g_log->push_back(tag.empty() ? what : tag + ":" + what);
  }
};

// Has no hooks of its own, so it can serve as a search target or a bystander without adding to the
// log.
class Marker : public eng::Component {};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    g_log = &log;
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    // Clearing may still run disable and destroy hooks, so it comes before g_log is let go.
    scene.Clear();
    g_log = nullptr;
  }
  void Step(float dt = 0.02f) { eng::Engine::Step(scene, dt, false); }
  // Declared before scene, so it is destroyed after it.
  std::vector<std::string> log;
  eng::Scene scene{"test"};
};

TEST_F(ObjectModel, HooksRunInOrderOverALife) {
  eng::GameObject* o = scene.CreateObject("A");
  o->AddComponent<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"}));
  log.clear();
  Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "late"}))
      << "the physics hook runs only after the first-frame hook";
  log.clear();
  Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"physics", "frame", "late"}));
  log.clear();
  o->SetActive(false);
  // A whole frame passes while the object is inactive. The absence of entries between "disable"
  // and "enable" shows that no per-frame hook ran.
  Step();
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable"})) << "creation and start happen once";
  log.clear();
  scene.Destroy(o);
  EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
  Step();
  // The object marked for destruction still gets its full frame; the disable and destroy hooks
  // follow after the late hook.
  EXPECT_EQ(log, (std::vector<std::string>{"physics", "frame", "late", "disable", "destroy"}));
}

TEST_F(ObjectModel, ComponentOnInactiveObjectWaitsForActivation) {
  eng::GameObject* parent = scene.CreateObject("P");
  parent->SetActive(false);
  eng::GameObject* child = scene.CreateObject("C", &parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  // The child was never switched off itself, yet the inactive parent holds back even its creation
  // hook, not just the enable hook.
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"}));
}

TEST_F(ObjectModel, DisabledComponentIsCreatedButNotEnabled) {
  eng::GameObject* o = scene.CreateObject("A");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  // Disabled before the object is first activated, so activation below has to run the creation
  // hook alone and leave the enable hook for SetEnabled(true).
  r->SetEnabled(false);
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"create"}));
  r->SetEnabled(true);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"}));
}

TEST_F(ObjectModel, ReferencesReadEmptyOnceTheTargetIsFreed) {
  eng::GameObject* o = scene.CreateObject("A");
  eng::Ref<eng::GameObject> ref(o);
  // The component and the transform are not destroyed by name; their references must empty because
  // the owning object goes.
  eng::Ref<Marker> cref(o->AddComponent<Marker>());
  eng::Ref<eng::Transform> tref(&o->transform());
  scene.Destroy(o);
  EXPECT_TRUE(ref) << "still alive until the end of the frame";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(tref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectModel, DestroyingAComponentLeavesTheObject) {
  eng::GameObject* o = scene.CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  eng::Ref<Recorder> ref(r);
  scene.Destroy(r);
  // Marking takes effect for searches immediately, although the component itself is freed only
  // during the next Step.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o->IsAlive());
}

TEST_F(ObjectModel, SearchInChildrenParentsAndScene) {
  eng::GameObject* root = scene.CreateObject("Root");
  eng::GameObject* mid = scene.CreateObject("Mid", &root->transform());
  eng::GameObject* leaf = scene.CreateObject("Leaf", &mid->transform());
  auto* m = leaf->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), m);
  EXPECT_EQ(scene.Find("Root/Mid/Leaf"), leaf);
  EXPECT_EQ(scene.Find("Root/Nope"), nullptr);
  // The leaf stays active itself but is no longer active in the hierarchy, which is enough for the
  // default searches to pass it over. Passing true includes it again.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  auto* top = root->AddComponent<Marker>();
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), m) << "the object itself first";
  // Mid has no Marker of its own, so the search climbs on to the root and finds the one added
  // last.
  EXPECT_EQ(mid->GetComponentInParent<Marker>(true), top);
}

TEST_F(ObjectModel, ReparentingKeepsOrReplacesTheWorldPose) {
  eng::GameObject* a = scene.CreateObject("A");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetEulerAngles({0, 90, 0});
  a->transform().SetLocalScale(glm::vec3(2));
  eng::GameObject* b = scene.CreateObject("B");
  b->transform().SetPosition({1, 2, 3});

  // Keeping the world pose means rewriting the local one. The offset from a is (-9,2,3); undoing
  // the yaw gives (-3,2,-9), and halving it for the scale gives a local position of (-1.5,1,-4.5).
  b->transform().SetParent(&a->transform(), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform().position(), glm::vec3(1, 2, 3), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform().lossyScale(), glm::vec3(1), 1e-4f)));

  eng::GameObject* c = scene.CreateObject("C");
  c->transform().SetLocalPosition({1, 0, 0});
  // With false the local values stay as they are and the world pose changes instead.
  c->transform().SetParent(&a->transform(), false);
  // local (1,0,0) under a yaw of 90 degrees and scale 2 lands at (10,0,-2).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->transform().position(), glm::vec3(10, 0, -2), 1e-4f)));
  // A yaw of 90 degrees turns the forward axis from +Z to +X.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform().forward(), glm::vec3(1, 0, 0), 1e-4f)));

  c->transform().SetParent(nullptr, true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->transform().position(), glm::vec3(10, 0, -2), 1e-4f)));
  // The roots are a and c, which was just detached; b still hangs under a.
  EXPECT_EQ(scene.roots().size(), 2u);
}

TEST_F(ObjectModel, ReparentingUnderAnInactiveParentDeactivates) {
  eng::GameObject* off = scene.CreateObject("Off");
  off->SetActive(false);
  eng::GameObject* o = scene.CreateObject("O");
  o->AddComponent<Recorder>();
  log.clear();
  // Moving under an inactive parent acts like deactivation: the component is disabled but neither
  // destroyed nor created anew.
  o->transform().SetParent(&off->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"disable"}));
}

TEST_F(ObjectModel, ComponentEnabledDuringAFrameStartsOnTheNextFrame) {
  class Enabler : public eng::Component {
   public:
    eng::GameObject* target = nullptr;
    void OnFrame() override {
      // The check on activeSelf keeps this to a single activation, since the hook runs again in
      // the next frame.
      if (target && !target->activeSelf()) target->SetActive(true);
    }
  };
  eng::GameObject* late = scene.CreateObject("Late");
  late->SetActive(false);
  late->AddComponent<Recorder>()->tag = "late";
  scene.CreateObject("E")->AddComponent<Enabler>()->target = late;
  Step();
  // The late phase of this same frame still lies ahead when the object is activated, yet its late
  // hook must not run before its start hook has.
  EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
  log.clear();
  Step();
  // No physics entry, because the physics hook comes before the start hook within a frame and is
  // withheld until the component has started.
  EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:frame", "late:late"}));
}

// Per-frame hooks are called in enable order, also among components that tick different
// hooks and across a disable and re-enable (which moves a component to the end).
TEST_F(ObjectModel, TickOrderIsEnableOrderForEveryHook) {
  class LateOnly : public eng::Component {
   public:
    // Writes through g_log without a null check, which holds because it ticks only inside this
    // test's Step calls.
    void OnLateFrame() override { g_log->push_back("lateOnly:late"); }
  };
  eng::GameObject* o = scene.CreateObject("O");
  o->AddComponent<Recorder>()->tag = "a";
  o->AddComponent<Marker>();
  o->AddComponent<LateOnly>();
  auto* b = o->AddComponent<Recorder>();
  b->tag = "b";
  // Uses up the start hooks, so that the next frame shows the regular hooks, physics included.
  Step(0.02f);
  log.clear();
  Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "b:physics", "a:frame", "b:frame", "a:late", "lateOnly:late",
                                           "b:late"}));
  // GetComponent returns the first Recorder, the one tagged "a". Switching it off and on puts it
  // behind both lateOnly and b, in all three hooks.
  o->GetComponent<Recorder>()->SetEnabled(false);
  o->GetComponent<Recorder>()->SetEnabled(true);
  log.clear();
  Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"b:physics", "a:physics", "b:frame", "a:frame", "lateOnly:late", "b:late",
                                      "a:late"}));
}

// Searches answer exactly as dynamic_cast would, for base classes, interfaces a component
// implements beside Component, and unrelated types, however often they are asked.
TEST_F(ObjectModel, ComponentSearchesFindBasesAndInterfaces) {
  // Not a Component, so finding it means casting across from the component to a sibling base. In
  // Derived it is the second base, where the pointer value may differ from the component's own.
  struct Speaker {
    virtual ~Speaker() = default;
    virtual std::string Say() const = 0;
  };
  class Base : public eng::Component {};
  class Derived : public Base, public Speaker {
   public:
    std::string Say() const override { return "derived"; }
  };
  class Other : public eng::Component, public Speaker {
   public:
    std::string Say() const override { return "other"; }
  };
  eng::GameObject* o = scene.CreateObject("O");
  o->AddComponent<Marker>();
  auto* derived = o->AddComponent<Derived>();
  auto* other = o->AddComponent<Other>();
  // Asking repeatedly checks that an answer given once, including the null for Recorder, is the
  // same when asked again.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(o->GetComponent<Base>(), derived);
    EXPECT_EQ(o->GetComponent<Derived>(), derived);
    EXPECT_EQ(o->GetComponent<Other>(), other);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    ASSERT_NE(o->GetComponent<Speaker>(), nullptr);
    EXPECT_EQ(o->GetComponent<Speaker>()->Say(), "derived");
    std::vector<Speaker*> speakers;
    o->GetComponents(speakers);
    ASSERT_EQ(speakers.size(), 2u);
    EXPECT_EQ(speakers[1]->Say(), "other");
  }
  scene.Destroy(derived);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr) << "a component marked for destruction is passed over";
  // With derived passed over, the search must go on to the next match instead of ending with null.
  EXPECT_EQ(o->GetComponent<Speaker>()->Say(), "other");
}

TEST_F(ObjectModel, TreeOrderComparesLikeTheSceneSearch) {
  // R1 { A { A1, A2 }, B }, R2 { C }
  eng::GameObject* r1 = scene.CreateObject("R1");
  eng::GameObject* a = scene.CreateObject("A", &r1->transform());
  eng::GameObject* a1 = scene.CreateObject("A1", &a->transform());
  eng::GameObject* a2 = scene.CreateObject("A2", &a->transform());
  eng::GameObject* b = scene.CreateObject("B", &r1->transform());
  eng::GameObject* r2 = scene.CreateObject("R2");
  eng::GameObject* c = scene.CreateObject("C", &r2->transform());
  // One Marker per object, so the search result lists the objects themselves in tree order.
  for (eng::GameObject* x : {r1, a, a1, a2, b, r2, c}) x->AddComponent<Marker>();
  const auto expectSearchOrder = [&] {
    std::vector<Marker*> found;
    scene.FindObjectsOfType(found);
    // Compares all pairs in both directions. When i equals j the expected answer is false: an
    // object does not precede itself.
    for (size_t i = 0; i < found.size(); ++i)
      for (size_t j = 0; j < found.size(); ++j)
        EXPECT_EQ(scene.PrecedesInTreeOrder(found[i]->gameObject(), found[j]->gameObject()), i < j)
            << found[i]->gameObject().GetName() << " before " << found[j]->gameObject().GetName();
  };
  expectSearchOrder();
  // Moves a whole subtree, so the order of a1 and a2 against b flips although neither was moved
  // directly: the search order becomes R1, B, R2, C, A, A1, A2.
  a->transform().SetParent(&c->transform());  // R1 { B }, R2 { C { A { A1, A2 } } }
  EXPECT_TRUE(scene.PrecedesInTreeOrder(*b, *a1));
  expectSearchOrder();
  // Allowed only after the move above, which took a2 out of r1's tree; before it this would have
  // made a cycle. The order is now R2, C, A, A1, A2, R1, B.
  r1->transform().SetParent(&a2->transform());  // the first root moves to the end
  EXPECT_TRUE(scene.PrecedesInTreeOrder(*r2, *b));
  expectSearchOrder();
}

TEST_F(ObjectModel, SettingTheHeldPoseKeepsWorldValuesRight) {
  eng::GameObject* parent = scene.CreateObject("P");
  eng::GameObject* child = scene.CreateObject("C", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Reading the world position here matters: it gives the transform a chance to hold a computed
  // value that the parent's move then makes outdated.
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 0, 0));
  parent->transform().SetLocalPosition({0, 0, 5});
  // These three setters pass values the child already has. Even if such a call changes nothing
  // locally, the world position must follow the parent: (1,0,0) plus (0,0,5) is (1,0,5).
  child->transform().SetLocalPosition({1, 0, 0});
  child->transform().SetLocalRotation(child->transform().localRotation());
  child->transform().SetLocalScale(child->transform().localScale());
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 0, 5));
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  child->transform().SetLocalPosition({1, 0, 0});
  // The parent's yaw turns the local (1,0,0) into (0,0,-1), and adding (0,0,5) gives (0,0,4).
  EXPECT_LT(glm::distance(child->transform().position(), glm::vec3(0, 0, 4)), 1e-5f);
}

TEST(Euler, RoundTripsThroughQuaternions) {
  const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 0}, {10, 200, 5}, {60, 0, 20}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = eng::QuatFromEuler(e);
    const glm::quat back = eng::QuatFromEuler(eng::EulerFromQuat(q));
    // Compares rotations, not angles, since different angles can describe the same turn. The
    // absolute value is needed because q and -q are the same rotation, with a dot product of -1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Euler, TurnsAboutOneAxisEqualTheComposedRotation) {
  const glm::vec3 cases[] = {{35, 0, 0}, {0, -120, 0}, {0, 0, 75}, {-90, 0, 0}, {0, 0, 0}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 r = glm::radians(e);
    // Read from right to left: roll about Z is applied first, then pitch about X, then yaw about
    // Y.
    const glm::quat composed = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat q = eng::QuatFromEuler(e);
    // Compares the components themselves, so unlike the round trip above a quaternion of opposite
    // sign would fail.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q[i], composed[i]) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Yaw, HeadingsFollowTheTransformConventions) {
  struct Case {
    glm::vec3 euler;
    float yaw;  // in (-180, 180]
  };
  // The cases cover wrapping, as 270 becomes -90, the included upper end at 180, and pitch and
  // roll that must leave the heading alone.
  const Case cases[] = {{{0, 0, 0}, 0},   {{0, 90, 0}, 90},    {{0, 270, 0}, -90},
                        {{0, 180, 0}, 180}, {{30, 45, 10}, 45}, {{-20, -135, 0}, -135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    const float yaw = eng::YawDegrees(eng::QuatFromEuler(c.euler));
    EXPECT_GT(yaw, -180.f);
    EXPECT_LE(yaw, 180.f);
    // Measured around the circle, because a plain difference between headings just either side of
    // 180 would come out near 360.
    EXPECT_LT(eng::YawDistance(yaw, c.yaw), 1e-3f);
    const glm::vec3 forward = eng::QuatFromYaw(c.yaw) * glm::vec3(0, 0, 1);
    const float r = glm::radians(c.yaw);
    // Yaw 0 faces +Z and yaw 90 faces +X, hence sine for x and cosine for z.
    EXPECT_LT(glm::distance(forward, glm::vec3(std::sin(r), 0, std::cos(r))), 1e-5f);
    EXPECT_LT(eng::YawDistance(eng::YawDegrees(eng::QuatFromYaw(c.yaw)), c.yaw), 1e-3f);
  }
  // The shorter way round counts: 10 and 350 are 340 apart one way and 20 the other. Inputs may
  // exceed a full turn, as 540 reduces to 180.
  EXPECT_NEAR(eng::YawDistance(10, 350), 20, 1e-4f);
  EXPECT_NEAR(eng::YawDistance(-170, 170), 20, 1e-4f);
  EXPECT_NEAR(eng::YawDistance(0, 540), 180, 1e-4f);
}

}  // namespace

namespace {

// Searches the scene from its creation hook and keeps the result, so a test can tell what existed
// when the hook ran; found stays null if there was no Marker yet.
class Finder : public eng::Component {
 public:
  Marker* found = nullptr;
  void OnCreate() override { found = gameObject().scene().FindObjectOfType<Marker>(); }
};

TEST(SceneBuild, HooksOfABatchSeeEveryTreeOfTheBatch) {
  eng::Scene scene;
  eng::GameObject* first = scene.CreateObjectForBuild("First", nullptr);
  // The Marker does not exist yet at this point. If the creation hook ran here, as it does for an
  // active object made with CreateObject, the search would find nothing.
  auto* finder = first->AddComponent<Finder>();
  eng::GameObject* second = scene.CreateObjectForBuild("Second", nullptr);
  auto* marker = scene.CreateObjectForBuild("Child", &second->transform())->AddComponent<Marker>();
  // Takes the two roots only; the child is part of the second tree. The creation hooks run from
  // here, once the whole batch is in place.
  scene.FinishBuild(std::vector<eng::GameObject*>{first, second});
  EXPECT_EQ(finder->found, marker) << "a manager in a later root is found by an earlier root's creation hook";
}

}  // namespace
