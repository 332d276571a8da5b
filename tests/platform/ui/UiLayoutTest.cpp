// The layout pass's draw list: order, canvas-group alpha, visibility, masks, pixels and world quads.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ProcessReset.h"
#include "platform/TextLabel.h"
#include "platform/render/CameraComponent.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiLayout.h"

namespace {

using uitest::MakeImage;

// Builds small UI trees, runs UiLayout over them and checks the draw list it leaves: which objects
// are in it, in what order, and with what alpha, clip, pixel box or world corners. There is no
// engine step and no input. The tests run the layout themselves, directly or through DrawOrder,
// and have to run it again after changing the scene before they read items or cast a pointer. The
// screen is 1080 x 1920, where a canvas unit is a pixel, unless a test sets another size.
class UiLayoutPass : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    uitest::SetScreen(1080, 1920);
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    uitest::SetScreen(540, 960);
  }
  // Runs the layout first, so the names belong to the tree as it stands now. It gives one name per
  // draw item, not per object: an object with an image and a label appears twice.
  std::vector<std::string> DrawOrder() {
    layout.Run(scene);
    std::vector<std::string> names;
    for (const eng::UiDrawItem& d : layout.items()) names.push_back(d.object->GetName());
    return names;
  }
  // Does not run the layout. Gives the first item with that name, or null if there is none; the
  // pointer leads into the layout's own list, so look the item up again after each Run.
  const eng::UiDrawItem* Item(const std::string& name) const {
    for (const eng::UiDrawItem& d : layout.items())
      if (d.object->GetName() == name) return &d;
    return nullptr;
  }
  eng::Scene scene{"layout"};
  eng::UiLayout layout;
};

TEST_F(UiLayoutPass, DrawOrderFollowsSortingOrderThenTheTree) {
  // Front is made before Back, so tree order alone would draw it first; the orders 5 and 0 turn
  // that around.
  eng::GameObject* front = uitest::MakeCanvas(scene, "Front", 5);
  eng::GameObject* back = uitest::MakeCanvas(scene, "Back", 0);
  eng::RectTransform* panel = MakeImage(scene, front, "Panel");
  MakeImage(scene, &panel->gameObject(), "PanelChild");
  MakeImage(scene, front, "Sibling");
  MakeImage(scene, back, "BackImage");
  // A label and an image on one object: the image first.
  eng::RectTransform* both = MakeImage(scene, back, "Both");
  both->gameObject().AddComponent<eng::TextLabel>();

  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"BackImage", "Both", "Both", "Panel", "PanelChild", "Sibling"}));
  // BackImage is item 0, so the two items of Both are 1 and 2, the image under the label.
  EXPECT_TRUE(layout.items()[1].image && layout.items()[2].label);

  // A nested canvas with its own sorting leaves its parent's place in the order.
  eng::GameObject* popup = scene.CreateObject("Popup", &back->transform());
  popup->AddComponent<eng::RectTransform>();
  auto* popupCanvas = popup->AddComponent<eng::Canvas>();
  // Popup sits under Back, whose order is 0, but with its own order of 9 it draws after Front's 5.
  popupCanvas->overrideSorting = true;
  popupCanvas->sortingOrder = 9;
  MakeImage(scene, popup, "PopupImage");
  EXPECT_EQ(DrawOrder().back(), "PopupImage");
}

// Equal sorting orders draw in tree order whatever order the canvases were enabled in, and
// the order follows re-parenting and canvases coming and going.
TEST_F(UiLayoutPass, EqualSortingOrdersFollowTheTreeAsItChanges) {
  eng::GameObject* first = uitest::MakeCanvas(scene, "First");
  eng::GameObject* second = uitest::MakeCanvas(scene, "Second");
  MakeImage(scene, first, "FirstImage");
  MakeImage(scene, second, "SecondImage");
  // Switching First off and on makes it the canvas enabled last. A list kept in that order would
  // now put it after Second.
  first->GetComponent<eng::Canvas>()->SetEnabled(false);
  first->GetComponent<eng::Canvas>()->SetEnabled(true);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"FirstImage", "SecondImage"}));

  eng::GameObject* holder = scene.CreateObject("Holder");
  first->transform().SetParent(&holder->transform(), false);  // now after Second
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"SecondImage", "FirstImage"}));

  eng::GameObject* third = uitest::MakeCanvas(scene, "Third", -1);
  MakeImage(scene, third, "ThirdImage");
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"ThirdImage", "SecondImage", "FirstImage"}));
  second->SetActive(false);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"ThirdImage", "FirstImage"}));
  // The field is written directly, with no call to tell the layout, so the next Run has to notice
  // the new order by itself.
  third->GetComponent<eng::Canvas>()->sortingOrder = 3;
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"FirstImage", "ThirdImage"}));
  scene.Destroy(third);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"FirstImage"})) << "a canvas marked for destruction is gone";
}

TEST_F(UiLayoutPass, HiddenThingsAreNotListed) {
  eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
  eng::RectTransform* inactive = MakeImage(scene, canvas, "Inactive");
  MakeImage(scene, &inactive->gameObject(), "UnderInactive");
  // UnderInactive is still active itself; it is left out because its parent is not.
  inactive->gameObject().SetActive(false);
  MakeImage(scene, canvas, "DisabledImage")->gameObject().GetComponent<eng::Image>()->SetEnabled(false);
  eng::RectTransform* nested = MakeImage(scene, canvas, "NestedCanvas");
  MakeImage(scene, &nested->gameObject(), "UnderNested");
  // The disabled canvas shares its object with an image, so both that image and UnderNested below
  // it have to go.
  nested->gameObject().AddComponent<eng::Canvas>()->SetEnabled(false);
  MakeImage(scene, canvas, "Shown");
  // An object without a RectTransform is not part of the UI, nor is what is under it.
  eng::GameObject* plain = scene.CreateObject("Plain", &canvas->transform());
  MakeImage(scene, plain, "UnderPlain");
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Shown"}));

  canvas->GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_TRUE(DrawOrder().empty()) << "a disabled canvas hides everything on it";
}

TEST_F(UiLayoutPass, CanvasGroupsMultiplyAlphaAndDecidePointerHits) {
  eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
  eng::RectTransform* outer = uitest::MakeElement(scene, canvas, "Outer");
  auto* outerGroup = outer->gameObject().AddComponent<eng::CanvasGroup>();
  outerGroup->alpha = 0.5f;
  outerGroup->blocksRaycasts = false;
  eng::RectTransform* inner = MakeImage(scene, &outer->gameObject(), "Inner");
  inner->gameObject().GetComponent<eng::Image>()->color = {1, 1, 1, 0.8f};
  auto* innerGroup = inner->gameObject().AddComponent<eng::CanvasGroup>();
  innerGroup->alpha = 0.5f;
  MakeImage(scene, &inner->gameObject(), "Leaf");

  layout.Run(scene);
  // The image's own alpha times both groups: 0.8 x 0.5 x 0.5 = 0.2.
  EXPECT_NEAR(Item("Inner")->color.a, 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(Item("Leaf")->groupAlpha, 0.25f, 1e-6f);
  // Leaf has no group of its own. Inner's group leaves blocking alone, but the outer one turns it
  // off, and one such group on the way up is enough.
  EXPECT_FALSE(Item("Leaf")->blocksRaycasts);
  EXPECT_EQ(layout.Raycast({540, 960}), nullptr) << "a group that does not block lets the pointer through";

  // Cuts Inner and what is under it off from Outer. Only Inner's own 0.5 counts now, giving 0.8 x
  // 0.5 = 0.4, and Outer's blocksRaycasts no longer reaches them.
  innerGroup->ignoreParentGroups = true;
  layout.Run(scene);
  EXPECT_NEAR(Item("Inner")->color.a, 0.8f * 0.5f, 1e-6f);
  EXPECT_TRUE(Item("Leaf")->blocksRaycasts);
  ASSERT_NE(layout.Raycast({540, 960}), nullptr);
  // Inner and Leaf both cover this point; Leaf is drawn after its parent and so lies on top.
  EXPECT_EQ(layout.Raycast({540, 960})->object->GetName(), "Leaf") << "the topmost graphic is hit";
}

TEST_F(UiLayoutPass, ScreenItemsCarryPixelsScaleRotationAndClip) {
  uitest::SetScreen(540, 960);  // half the reference resolution
  eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
  eng::RectTransform* view = MakeImage(scene, canvas, "View", {.sizeDelta = {400, 400}});
  view->gameObject().AddComponent<eng::RectMask>();
  MakeImage(scene, &view->gameObject(), "Long", {.sizeDelta = {200, 1000}});
  // Its centre is at pixel y 480 + 350 = 830, well above the points cast at below, so it cannot
  // take those hits.
  eng::RectTransform* turned = MakeImage(scene, canvas, "Turned", {.anchoredPosition = {0, 700}, .sizeDelta = {200, 100}});
  turned->transform().SetLocalEulerAngles({0, 0, 90});

  layout.Run(scene);
  const eng::UiDrawItem* v = Item("View");
  EXPECT_FLOAT_EQ(v->scale, 0.5f);
  // 400 units at scale 0.5 are 200 pixels around the screen centre (270, 480), so the box starts
  // at 270 - 100 = 170 and 480 - 100 = 380.
  EXPECT_FLOAT_EQ(v->pixelRect.x, 170.f);
  EXPECT_FLOAT_EQ(v->pixelRect.y, 380.f);
  EXPECT_FLOAT_EQ(v->pixelRect.width, 200.f);
  EXPECT_FALSE(v->clipped) << "a mask clips what is under it, not itself";

  const eng::UiDrawItem* l = Item("Long");
  ASSERT_TRUE(l->clipped);
  // The clip is View's box, y 380..580, while Long itself reaches from 230 to 730.
  EXPECT_FLOAT_EQ(l->clip.y, 380.f);
  EXPECT_FLOAT_EQ(l->clip.height, 200.f);
  EXPECT_FLOAT_EQ(l->pixelRect.height, 500.f) << "the item keeps its full size; the clip cuts it";
  // y = 650 is inside Long's full box but above the clip's upper edge at 580, so only the mask can
  // turn this hit away.
  EXPECT_EQ(layout.Raycast({270, 650}), nullptr) << "outside the mask the child is not hit";
  EXPECT_EQ(layout.Raycast({270, 480})->object->GetName(), "Long");

  const eng::UiDrawItem* t = Item("Turned");
  EXPECT_NEAR(t->rotation, 90.f, 1e-3f);
  // Unturned, the box would be 100 x 50 pixels; a quarter turn swaps the sides.
  EXPECT_NEAR(t->pixelRect.width, 50.f, 1e-3f) << "the screen box of a turned element";
  EXPECT_NEAR(t->pixelRect.height, 100.f, 1e-3f);
}

TEST_F(UiLayoutPass, WorldCanvasGivesWorldQuadsAndIsNotHit) {
  eng::GameObject* bubble = uitest::MakeCanvas(scene, "Bubble");
  auto* canvas = bubble->GetComponent<eng::Canvas>();
  canvas->renderMode = eng::CanvasRenderMode::WorldSpace;
  bubble->GetComponent<eng::RectTransform>()->sizeDelta = {200, 100};
  bubble->transform().SetPosition({3, 2, 0});
  bubble->transform().SetLocalScale(glm::vec3(0.01f));
  // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so its
  // corners are the canvas's corners.
  MakeImage(scene, bubble, "Back", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});

  layout.Run(scene);
  const eng::UiDrawItem* b = Item("Back");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->worldSpace);
  // 200 x 100 units at scale 0.01 are 2 x 1 in the world. Around (3, 2) that gives x 2..4 and y
  // 1.5..2.5, with corner 0 at the lower left and corner 2 at the upper right.
  EXPECT_NEAR(b->corners[0].x, 2.f, 1e-5f);
  EXPECT_NEAR(b->corners[0].y, 1.5f, 1e-5f);
  EXPECT_NEAR(b->corners[2].x, 4.f, 1e-5f);
  EXPECT_NEAR(b->corners[2].y, 2.5f, 1e-5f);
  EXPECT_NEAR(b->scale, 0.01f, 1e-7f);
  // The screen size does not scale a world canvas; its size comes from its transform alone.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
  EXPECT_EQ(layout.Raycast(glm::vec2(b->corners[0]) + glm::vec2(0.5f)), nullptr);
}

TEST_F(UiLayoutPass, FaceCameraCanvasesTurnToTheMainCameraAndMapScreenPoints) {
  uitest::SetScreen(540, 960);
  eng::GameObject* cam = scene.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  cam->transform().SetPosition({0, 10, -10});
  cam->transform().SetEulerAngles({45, 20, 0});

  eng::GameObject* bubble = uitest::MakeCanvas(scene, "Bubble");
  auto* canvas = bubble->GetComponent<eng::Canvas>();
  canvas->renderMode = eng::CanvasRenderMode::WorldSpace;
  canvas->faceCamera = true;
  bubble->transform().SetPosition({1, 1, 2});
  bubble->transform().SetLocalScale(glm::vec3(0.01f));
  eng::RectTransform* label = uitest::MakeElement(scene, bubble, "Price", {.sizeDelta = {100, 40}});
  label->gameObject().AddComponent<eng::TextLabel>();

  layout.Run(scene);
  // Read after Run, because it is the layout pass that turns the canvas.
  const glm::quat facing = bubble->transform().rotation();
  // The absolute value is needed because a quaternion and its negative are the same rotation, so
  // equal rotations may give a dot product of -1.
  EXPECT_GT(std::abs(glm::dot(facing, cam->transform().rotation())), 0.99999f) << "the canvas takes the camera's rotation";

  // Goes from the label to the screen and back, which must return the same point. (30, -10) lies
  // within the label's half size of 50 x 20, so the label also has to contain the screen point.
  const glm::vec2 screen = label->LocalToScreenPoint({30, -10});
  glm::vec2 local;
  ASSERT_TRUE(label->ScreenPointToLocalPoint(screen, local));
  EXPECT_NEAR(local.x, 30.f, 1e-2f);
  EXPECT_NEAR(local.y, -10.f, 1e-2f);
  EXPECT_TRUE(label->ContainsScreenPoint(screen));
}

}  // namespace
