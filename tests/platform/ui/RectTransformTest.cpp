// Rectangle layout: anchors, pivots, sizes, offsets and screen-point conversions.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/Time.h"

namespace {

using uitest::ElementDef;
using uitest::MakeElement;

// Compares each component within 0.001 and goes on after a failure, so one bad case reports both
// components and the later cases still run. The label tells which case failed.
void ExpectVec2(const glm::vec2& actual, const glm::vec2& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// At 1080 x 1920 a screen canvas unit is one pixel. The parent is 400 x 200 at the
// centre of the screen, so its lower-left corner is at (340, 860).
class RectLayout : public ::testing::Test {
 protected:
  // The resets come before the screen and the canvas are set up, so that every test starts from
  // the same engine state. The parent is given only a size, which leaves it centred on (540, 960).
  void SetUp() override {
    eng::Time::ResetForTests();
    eng::Engine::ResetForTests();
    uitest::SetScreen(1080, 1920);
    eng::Scene::SetActive(&scene);
    canvas = uitest::MakeCanvas(scene, "Canvas");
    parent = MakeElement(scene, canvas, "Parent", {.sizeDelta = {400.f, 200.f}});
  }
  void TearDown() override { scene.Clear(); }

  // The element's rectangle on the screen, from its world corners.
  static eng::UiRect ScreenRect(const eng::RectTransform& rt) {
    // Corner 0 is the lower-left and corner 2 the upper-right of the unturned element. Use this
    // only for elements without rotation: once turned, those two corners are no longer the
    // smallest and largest points.
    glm::vec3 c[4];
    rt.GetWorldCorners(c);
    return eng::UiRect::FromMinMax(glm::vec2(c[0]), glm::vec2(c[2]));
  }

  eng::Scene scene{"rect"};
  eng::GameObject* canvas = nullptr;
  eng::RectTransform* parent = nullptr;
};

// One anchor and pivot setting with the rectangle it must give. The minimum is in screen pixels,
// not relative to the parent.
struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot;
  glm::vec2 expectedMin, expectedSize;  // on the screen, pixels
};

// A child with sizeDelta (40, 20) and anchoredPosition (10, 5) under the 400 x 200 parent.
TEST_F(RectLayout, AnchorsPlaceAndStretchTheRectangle) {
  // Size is the parent's size times the anchor span, plus sizeDelta: a full horizontal stretch is
  // 400 + 40 = 440 wide. The pivot goes to its share of the anchor span, plus anchoredPosition.
  // TopLeft: anchor (340, 1060) plus (10, 5) is (350, 1065), less half of 40 x 20 gives (330,
  // 1055). StretchAll with pivot 1,1 starts from the parent's upper-right corner: (740, 1060) plus
  // (10, 5), less 440 x 220, gives (310, 845).
  const AnchorCase cases[] = {
      {"TopLeft", {0, 1}, {0, 1}, {.5f, .5f}, {330, 1055}, {40, 20}},
      {"TopCenter", {.5f, 1}, {.5f, 1}, {.5f, .5f}, {530, 1055}, {40, 20}},
      {"TopRight", {1, 1}, {1, 1}, {.5f, .5f}, {730, 1055}, {40, 20}},
      {"MiddleLeft", {0, .5f}, {0, .5f}, {.5f, .5f}, {330, 955}, {40, 20}},
      {"MiddleCenter", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {530, 955}, {40, 20}},
      {"MiddleRight", {1, .5f}, {1, .5f}, {.5f, .5f}, {730, 955}, {40, 20}},
      {"BottomLeft", {0, 0}, {0, 0}, {.5f, .5f}, {330, 855}, {40, 20}},
      {"BottomCenter", {.5f, 0}, {.5f, 0}, {.5f, .5f}, {530, 855}, {40, 20}},
      {"BottomRight", {1, 0}, {1, 0}, {.5f, .5f}, {730, 855}, {40, 20}},
      {"VertStretchLeft", {0, 0}, {0, 1}, {.5f, .5f}, {330, 855}, {40, 220}},
      {"VertStretchRight", {1, 0}, {1, 1}, {.5f, .5f}, {730, 855}, {40, 220}},
      {"VertStretchCenter", {.5f, 0}, {.5f, 1}, {.5f, .5f}, {530, 855}, {40, 220}},
      {"HorStretchTop", {0, 1}, {1, 1}, {.5f, .5f}, {330, 1055}, {440, 20}},
      {"HorStretchMiddle", {0, .5f}, {1, .5f}, {.5f, .5f}, {330, 955}, {440, 20}},
      {"HorStretchBottom", {0, 0}, {1, 0}, {.5f, .5f}, {330, 855}, {440, 20}},
      {"StretchAll", {0, 0}, {1, 1}, {.5f, .5f}, {330, 855}, {440, 220}},
      // The pivot is the point anchoredPosition places.
      {"MiddleCenter pivot 0,0", {.5f, .5f}, {.5f, .5f}, {0, 0}, {550, 965}, {40, 20}},
      {"MiddleCenter pivot 1,1", {.5f, .5f}, {.5f, .5f}, {1, 1}, {510, 945}, {40, 20}},
      {"StretchAll pivot 0,0", {0, 0}, {1, 1}, {0, 0}, {350, 865}, {440, 220}},
      {"StretchAll pivot 1,1", {0, 0}, {1, 1}, {1, 1}, {310, 845}, {440, 220}},
  };
  for (const AnchorCase& c : cases) {
    // The children pile up under one parent; each is placed by the parent alone, so earlier ones
    // do not disturb later cases.
    eng::RectTransform* child =
        MakeElement(scene, &parent->gameObject(), c.name,
                    {.anchorMin = c.anchorMin, .anchorMax = c.anchorMax, .anchoredPosition = {10, 5}, .sizeDelta = {40, 20}, .pivot = c.pivot});
    const eng::UiRect r = ScreenRect(*child);
    ExpectVec2(r.min(), c.expectedMin, c.name);
    ExpectVec2(r.size(), c.expectedSize, c.name);
    ExpectVec2(child->rect().size(), c.expectedSize, std::string(c.name) + " (local rect)");
    // Local coordinates start at the pivot: a 40 x 20 element with a centred pivot has its minimum
    // at (-20, -10).
    ExpectVec2(child->rect().min(), -c.pivot * c.expectedSize, std::string(c.name) + " (local origin at the pivot)");
  }
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAndOffsets) {
  eng::RectTransform* stretched =
      MakeElement(scene, &parent->gameObject(), "Stretched", {.anchorMin = {0, .5f}, .anchorMax = {1, .5f}, .sizeDelta = {0, 30}});
  // Anchors stay as they are and sizeDelta makes up the difference. The anchors already span the
  // parent's 400, so a width of 100 needs 100 - 400 = -300.
  stretched->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, 100.f);
  EXPECT_FLOAT_EQ(stretched->Size().x, 100.f);
  EXPECT_FLOAT_EQ(stretched->sizeDelta.x, -300.f);
  // The vertical anchors coincide, so here sizeDelta.y is simply the height.
  stretched->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, 50.f);
  EXPECT_FLOAT_EQ(stretched->Size().y, 50.f);

  eng::RectTransform* inset = MakeElement(scene, &parent->gameObject(), "Inset", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  // Offsets run from each anchor corner to the matching corner of the rectangle: (340, 860) + (10,
  // 20) = (350, 880) and (740, 1060) + (-30, -40) = (710, 1020). Setting the second must leave the
  // first edge where it is, which the read-back below checks.
  inset->SetOffsetMin({10, 20});
  inset->SetOffsetMax({-30, -40});
  const eng::UiRect r = ScreenRect(*inset);
  ExpectVec2(r.min(), {350, 880}, "inset lower-left");
  ExpectVec2(r.max(), {710, 1020}, "inset upper-right");
  ExpectVec2(inset->offsetMin(), {10, 20}, "offsetMin reads back");
  ExpectVec2(inset->offsetMax(), {-30, -40}, "offsetMax reads back");
}

TEST_F(RectLayout, ChangesShowAtOnceWithoutALayoutPass) {
  eng::RectTransform* fill = MakeElement(scene, &parent->gameObject(), "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  ExpectVec2(ScreenRect(*fill).min(), {340, 860}, "before");
  // No engine step runs between the change and the reads. The parent's centre moves to (540, 1060)
  // and its width to 800, so its lower-left corner becomes (540 - 400, 1060 - 100) = (140, 960).
  parent->sizeDelta = {800.f, 200.f};
  parent->anchoredPosition = {0.f, 100.f};
  const eng::UiRect r = ScreenRect(*fill);
  ExpectVec2(r.min(), {140, 960}, "after the parent moved and grew");
  ExpectVec2(r.size(), {800, 200}, "after the parent moved and grew");
  EXPECT_FLOAT_EQ(fill->transform().position().x, 540.f) << "the Transform carries the pivot's position";
}

TEST_F(RectLayout, ScreenPointsAndLocalPointsFollowRotationAndScale) {
  eng::RectTransform* e = MakeElement(scene, canvas, "Turned", {.sizeDelta = {100, 20}});
  e->transform().SetLocalEulerAngles({0, 0, 90});
  e->transform().SetLocalScale(glm::vec3(2.f));

  // Scale applies before rotation: (10, 0) doubles to (20, 0), turns to (0, 20) and lands on the
  // centre (540, 960) as (540, 980).
  ExpectVec2(e->LocalToScreenPoint({10, 0}), {540, 980}, "local +x points up the screen");
  glm::vec2 local;
  ASSERT_TRUE(e->ScreenPointToLocalPoint({540, 980}, local));
  ExpectVec2(local, {10, 0}, "and back");
  // The way back undoes both: 60 pixels right of the centre turns to (0, -60) and halves to (0,
  // -30).
  ASSERT_TRUE(e->ScreenPointToLocalPoint({600, 960}, local));
  ExpectVec2(local, {0, -30}, "screen +x is local -y");

  // On the screen the element covers x 520..560 and y 860..1060. Without the rotation both answers
  // would swap, as it would cover x 440..640 and y 940..980.
  EXPECT_TRUE(e->ContainsScreenPoint({540, 1050}));
  EXPECT_FALSE(e->ContainsScreenPoint({600, 960}));

  // Zero scale puts every local point on one screen point, so there is nothing to invert.
  e->transform().SetLocalScale(glm::vec3(0.f));
  EXPECT_FALSE(e->ScreenPointToLocalPoint({540, 960}, local)) << "a collapsed element has no local point";
}

// The one screen-plane solve that the rectangle queries and the layout's hit test share:
// whatever the matrix does to the plane, the local point it finds maps back onto the
// screen point; a matrix that flattens the plane onto a line has no answer.
TEST(ScreenPlaneLocalPoint, MapsBackOntoTheScreenPointOrReportsACollapsedPlane) {
  // Builds move x turn x scale, so a point is scaled first, then turned about the z axis, then
  // moved.
  const auto turned = [](float degrees, glm::vec3 scale, glm::vec3 at) {
    const glm::mat4 t = glm::translate(glm::mat4(1.f), at);
    return glm::scale(glm::rotate(t, glm::radians(degrees), glm::vec3(0, 0, 1)), scale);
  };
  // glm matrices are indexed by column, so [1] is where local y goes: (0, 1) maps to (0.75, 1).
  glm::mat4 sheared(1.f);
  sheared[1].x = 0.75f;  // local +y leans right
  glm::mat4 tilted = turned(0.f, {1, 1, 1}, {0, 0, 0});
  tilted[0].z = 3.f;  // depth changes along local x: the screen projection ignores it
  // Local x goes to (1, 0) and local y to (2, 0), so neither axis has zero length and yet the
  // plane is a line. Checking the axis lengths alone would miss this.
  glm::mat4 onALine(1.f);
  onALine[1] = glm::vec4(2.f, 0.f, 0.f, 0.f);  // local y runs along local x
  struct Case {
    const char* what;
    glm::mat4 m;
    bool solvable;
  };
  // What decides is whether the x and y parts of the first two columns have a determinant other
  // than zero. Its sign does not matter: the mirrored case has -1.5 x 3 = -4.5 and still has an
  // answer.
  const Case cases[] = {
      {"moved only", turned(0.f, {1, 1, 1}, {340, 860, 0}), true},
      {"turned and scaled unevenly", turned(30.f, {2.f, 0.5f, 1.f}, {540, 960, 0}), true},
      {"mirrored and moved in depth", turned(-120.f, {-1.5f, 3.f, 1.f}, {10, -20, 7}), true},
      {"sheared", sheared, true},
      {"tilted in depth", tilted, true},
      {"no width", turned(45.f, {0.f, 1.f, 1.f}, {5, 5, 0}), false},
      {"no height", turned(45.f, {1.f, 0.f, 1.f}, {5, 5, 0}), false},
      {"both axes on one line", onALine, false},
  };
  const glm::vec2 screens[] = {{0, 0}, {540, 960}, {-35.5f, 1200.25f}};
  for (const Case& c : cases)
    for (const glm::vec2& screen : screens) {
      // Starts at an unlikely point, so a solve that reports success without writing the result
      // fails the check below.
      glm::vec2 local(123.f, 456.f);
      const bool solved = eng::ScreenPlaneLocalPoint(c.m, screen, local);
      ASSERT_EQ(solved, c.solvable) << c.what;
      if (!solved) continue;
      // The point lies in the element's own plane, hence z = 0, and w = 1 lets the translation
      // apply. Only x and y are compared, because depth does not show on the screen.
      const glm::vec4 back = c.m * glm::vec4(local, 0.f, 1.f);
      ExpectVec2(glm::vec2(back), screen, c.what);
    }
}

}  // namespace
