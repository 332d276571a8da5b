// The restaurant's HUD at phone, landscape, square and very tall screens: every element that
// shows lies on the screen, the joystick rests inside it above the bottom edge, and a finger
// anywhere the HUD leaves free lands on the joystick.
#include <string>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "flow/UIBehaviourBase.h"
#include "platform/ui/Canvas.h"
#include "player/CustomJoystick.h"

namespace {

bool UnderHud(const eng::GameObject& object) {
  for (const eng::Transform* t = &object.transform(); t; t = t->parent())
    if (!t->parent()) return t->gameObject().GetName() == "HUD";
  return false;
}

bool OnJoystick(const eng::UiDrawItem* hit) {
  for (const eng::Transform* t = hit ? &hit->object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject().GetComponent<CustomJoystick>()) return true;
  return false;
}

class HudSafeArea : public GameSession {};

TEST_F(HudSafeArea, EveryHudElementStaysOnScreenAndTheJoystickRestsAboveTheBottomEdge) {
  StartProcess();
  Step(90);  // the HUD has faded in
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{540, 960}, {960, 540}, {390, 844}, {1080, 1080}, {1920, 1080}, {1080, 2400}, {2400, 1080}};
  eng::UiLayout layout;
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    eng::Camera::SetScreenSize(s.width, s.height);
    Step(2);
    layout.Run(scene());
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    int shown = 0;
    const eng::UiDrawItem* base = nullptr;
    for (const eng::UiDrawItem& item : layout.items()) {
      if (item.worldSpace || item.color.a <= 0.01f || !UnderHud(*item.object)) continue;
      ++shown;
      const eng::UiRect& r = item.pixelRect;
      EXPECT_GE(r.x, -0.5f) << item.object->GetName();
      EXPECT_GE(r.y, -0.5f) << item.object->GetName();
      EXPECT_LE(r.x + r.width, w + 0.5f) << item.object->GetName();
      EXPECT_LE(r.y + r.height, h + 0.5f) << item.object->GetName();
      if (item.object->GetName() == "Base") base = &item;
    }
    EXPECT_GE(shown, 5);  // money, its note and value, the settings button, the joystick
    ASSERT_NE(base, nullptr);
    // At rest the joystick sits in the lower part of the screen, clear of the bottom edge.
    EXPECT_GT(base->pixelRect.y, 0.02f * h);
    EXPECT_LT(base->pixelRect.y + base->pixelRect.height * 0.5f, 0.5f * h);

    // Free parts of the screen, high and low, left and right, belong to the joystick.
    for (const glm::vec2 frac : {glm::vec2(0.5f, 0.75f), glm::vec2(0.5f, 0.01f), glm::vec2(0.02f, 0.5f),
                                 glm::vec2(0.98f, 0.3f), glm::vec2(0.5f, 0.5f)})
      EXPECT_TRUE(OnJoystick(layout.Raycast(frac * glm::vec2(w, h)))) << frac.x << ", " << frac.y;
  }
}

TEST_F(HudSafeArea, EveryPanelFitsOnTheScreenAtEveryAspectRatio) {
  StartProcess();
  std::vector<UIBehaviourBase*> panels;
  scene().FindObjectsOfType<UIBehaviourBase>(panels);
  ASSERT_GE(panels.size(), 4u);
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{540, 960}, {960, 540}, {390, 844}, {1080, 1080}, {2400, 1080}};
  eng::UiLayout layout;
  for (UIBehaviourBase* panel : panels) {
    const eng::Canvas* canvas = panel->gameObject().GetComponent<eng::Canvas>();
    if (!canvas) continue;
    panel->Open();
    Step(60);
    for (const Screen& s : screens) {
      SCOPED_TRACE(panel->gameObject().GetName() + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
      eng::Camera::SetScreenSize(s.width, s.height);
      Step(2);
      layout.Run(scene());
      int shown = 0;
      for (const eng::UiDrawItem& item : layout.items()) {
        if (item.worldSpace || item.color.a <= 0.01f || item.canvas != canvas) continue;
        const eng::UiRect& r = item.pixelRect;
        // Backdrops cover the whole screen and may reach past it; what sits on them may not.
        if (r.width >= s.width - 1.f && r.height >= s.height - 1.f) continue;
        ++shown;
        EXPECT_GE(r.x, -0.5f) << item.object->GetName();
        EXPECT_GE(r.y, -0.5f) << item.object->GetName();
        EXPECT_LE(r.x + r.width, s.width + 0.5f) << item.object->GetName();
        EXPECT_LE(r.y + r.height, s.height + 0.5f) << item.object->GetName();
      }
      EXPECT_GT(shown, 0);
    }
    panel->Close();
    Step(60);
    eng::Camera::SetScreenSize(540, 960);
  }
}

}  // namespace
