// UI authored in a scene file: the registered components, their fields and references.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTypes.h"

namespace {

// Loads UI scenes from JSON text and checks what comes out: component fields, references between
// objects, enumeration values and the draw list of the loaded tree. The loader finds component
// types by name in the process-wide registry, so the fixture registers the engine and UI types
// after the reset and before a test loads anything. Each test loads into the fixture's own scene,
// which is cleared at the end.
class UiData : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::RegisterEngineTypes(eng::Registry::Get());
    eng::RegisterUiTypes(eng::Registry::Get());
    uitest::SetScreen(540, 960);
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override { scene.Clear(); }
  eng::Scene scene{"data"};
};

TEST_F(UiData, AScreenWithAJoystickAndAScrollViewLoads) {
  // The joystick and the list name their children by path before those children appear in the
  // text, so the references can be resolved only once the objects exist.
  eng::SceneLoader::LoadText(R"({"name": "ui", "objects": [
    {"name": "Hud", "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1},
       {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
     "children": [
       {"name": "Joystick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#00000000"},
          {"type": "OnScreenJoystick", "background": "Hud/Joystick/Background",
           "handle": "Hud/Joystick/Background/Handle", "deadZone": 0.1, "handleRange": 0.8}],
        "children": [
          {"name": "Background", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}],
           "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image"}]}]}]},
       {"name": "List", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 600]}, {"type": "Image"}, {"type": "RectMask"},
          {"type": "ScrollRect", "content": "Hud/List/Content", "horizontal": false, "movementType": "Clamped"}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "pivot": [0.5, 1]},
                                                         {"type": "TextLabel", "text": "Rows", "raycastTarget": true}]}]}]},
    {"name": "Bubble", "position": [0, 2, 0], "scale": [0.01, 0.01, 0.01], "components": [
       {"type": "RectTransform", "sizeDelta": [200, 80]},
       {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": true}]}
  ]})", "ui.json", scene);

  auto* hud = scene.Find("Hud")->GetComponent<eng::Canvas>();
  EXPECT_EQ(hud->sortingOrder, 2);
  // With matchWidthOrHeight at 1 the height decides: 960 / 1920 = 0.5.
  EXPECT_FLOAT_EQ(hud->scaleFactor(), 0.5f) << "matching the height";
  EXPECT_FALSE(scene.Find("Hud")->GetComponent<eng::CanvasGroup>()->blocksRaycasts);
  auto* joystick = scene.Find("Hud/Joystick")->GetComponent<eng::OnScreenJoystick>();
  // The reference was written as an object path but yields that object's RectTransform, the same
  // component a lookup by hand finds.
  EXPECT_EQ(joystick->background.Get(), scene.Find("Hud/Joystick/Background")->GetComponent<eng::RectTransform>());
  EXPECT_EQ(joystick->handle.Get(), scene.Find("Hud/Joystick/Background/Handle")->GetComponent<eng::RectTransform>());
  EXPECT_FLOAT_EQ(joystick->deadZone, 0.1f);
  EXPECT_FLOAT_EQ(joystick->handleRange, 0.8f);
  auto* list = scene.Find("Hud/List")->GetComponent<eng::ScrollRect>();
  EXPECT_EQ(list->movementType, eng::ScrollMovementType::Clamped);
  EXPECT_FALSE(list->horizontal);
  EXPECT_TRUE(scene.Find("Hud/List/Content")->GetComponent<eng::TextLabel>()->raycastTarget);
  EXPECT_EQ(scene.Find("Bubble")->GetComponent<eng::Canvas>()->renderMode, eng::CanvasRenderMode::WorldSpace);

  eng::UiLayout layout;
  layout.Run(scene);
  // Joystick, Background, Handle and List each give an image and Content gives a label. Hud and
  // Bubble have no graphic and add nothing.
  EXPECT_EQ(layout.items().size(), 5u);
  // The first item is the Joystick image, whose colour has alpha 0. It is listed all the same, so
  // an invisible image still has its place in the order.
  EXPECT_NEAR(layout.items().front().color.a, 0.f, 1e-6f);
  // Background has full alpha of its own, so what remains is the 0.5 from the group on Hud, two
  // levels up.
  EXPECT_NEAR(layout.items()[1].color.a, 0.5f, 1e-6f) << "the group's alpha reaches the images";
}

TEST_F(UiData, AnUnknownEnumerationNameIsADataError) {
  try {
    // "Overlay" is only part of a valid name, and part of a name must not be accepted.
    eng::SceneLoader::LoadText(R"({"name": "ui", "objects": [{"name": "C", "components": [
      {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "Overlay"}]}]})", "bad.json", scene);
    // Reached only if the load throws nothing; without this line the test would then pass.
    ADD_FAILURE() << "expected a DataError";
  } catch (const eng::DataError& e) {
    // The input never contains the full name ScreenSpaceOverlay, so finding it shows that the
    // message tells the author which names are accepted.
    EXPECT_NE(std::string(e.what()).find("ScreenSpaceOverlay"), std::string::npos) << e.what();
  }
}

}  // namespace
