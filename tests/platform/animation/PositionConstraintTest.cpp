// Position constraint: weighted sources, offset, overall weight against the rest position.
#include "platform/animation/PositionConstraint.h"

#include "AnimTestScene.h"

namespace eng {
namespace {

// Each test starts with an Arrow constrained to two equally weighted sources, A at the origin and
// B at (4, 0, 8). The tests change weights, offset, switch or source list through the component,
// step the scene and compare Arrow's world position.
class PositionConstraintTest : public animtest::AnimScene {
 protected:
  void SetUp() override {
    AnimScene::SetUp();
    Load(R"([{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [4, 0, 8]},
             {"name": "Arrow", "position": [1, 1, 1], "components": [{"type": "PositionConstraint",
                "sources": [{"sourceTransform": "A", "weight": 1}, {"sourceTransform": "B", "weight": 1}]}]}])");
    c = Find("Arrow").GetComponent<PositionConstraint>();
  }
  glm::vec3 Arrow() { return Find("Arrow").transform().position(); }
  PositionConstraint* c = nullptr;
};

TEST_F(PositionConstraintTest, SourcesAverageByWeight) {
  struct Case {
    float a, b;
    glm::vec3 expected;
  };
  // Weights are normalised: 1 and 3 give three quarters of B, (3, 0, 6). A negative weight counts
  // as zero, so -1 and 1 give B itself, not a division by a zero sum.
  const Case cases[] = {{1, 1, {2, 0, 4}}, {1, 3, {3, 0, 6}}, {0, 1, {4, 0, 8}}, {2, 0, {0, 0, 0}}, {-1, 1, {4, 0, 8}}};
  for (const Case& k : cases) {
    c->SetSourceWeight(0, k.a);
    c->SetSourceWeight(1, k.b);
    Step();
    EXPECT_NEAR(glm::distance(Arrow(), k.expected), 0.f, 1e-5f) << k.a << " / " << k.b;
  }
}

TEST_F(PositionConstraintTest, OffsetWeightAndSwitch) {
  c->translationOffset = {0.f, 2.f, 0.f};
  Step();
  // The offset is added after averaging: (2, 0, 4) becomes (2, 2, 4).
  EXPECT_NEAR(glm::distance(Arrow(), glm::vec3(2, 2, 4)), 0.f, 1e-5f);

  c->weight = 0.5f;
  c->translationAtRest = {0.f, 0.f, 0.f};
  Step();
  // Half of the way from the rest position (0, 0, 0) to the offset target (2, 2, 4).
  EXPECT_NEAR(glm::distance(Arrow(), glm::vec3(1, 1, 2)), 0.f, 1e-5f) << "halfway from the rest position";

  c->weight = 1.f;
  c->SetConstraintActive(false);
  Find("Arrow").transform().SetPosition({9.f, 9.f, 9.f});
  Step();
  EXPECT_EQ(Arrow(), glm::vec3(9.f)) << "a switched-off constraint leaves the object alone";
}

TEST_F(PositionConstraintTest, SourcesAddedInCodeAndDestroyedOnes) {
  c->sources.clear();
  Step();
  EXPECT_EQ(Arrow(), glm::vec3(1.f)) << "no source: no change";
  GameObject* player = scene.CreateObject("Player");
  player->transform().SetPosition({-3.f, 0.f, 5.f});
  // AddSource returns the new source's index, 0 in an emptied list.
  EXPECT_EQ(c->AddSource(player->transform(), 1.f), 0);
  c->AddSource(Find("B").transform(), 1.f);
  scene.Destroy(&Find("B"));
  Step(2);
  // The destroyed source drops out together with its weight, so the player alone sets the
  // position.
  EXPECT_EQ(Arrow(), glm::vec3(-3.f, 0.f, 5.f));
}

}  // namespace
}  // namespace eng
