// Anchor presets: each preset's anchors, the position always set, the one preset that keeps anchors.
#include "player/SetAnchor.h"

#include "JoystickTestSupport.h"

namespace {

// Runs SetAnchor over a table of presets on one RectTransform and checks the position and both
// anchors after it. Values outside the enum must still set the position but leave the anchors
// alone. A second test pins the order and the spelling of the preset names.
TEST(SetAnchor, EachPresetSetsItsAnchorsAfterThePosition) {
  struct Case {
    AnchorPresets preset;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
      {AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
      {AnchorPresets::TopRight, {1, 1}, {1, 1}},
      {AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
      {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
      {AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
      {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
      {AnchorPresets::BottomRight, {1, 0}, {1, 0}},
      {AnchorPresets::BottomStretch, {0.3f, 0.4f}, {0.6f, 0.7f}},  // unchanged
      {AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
      {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
      {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
      {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
      {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
      {AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
      {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
      {static_cast<AnchorPresets>(17), {0.3f, 0.4f}, {0.6f, 0.7f}},  // not a preset
      {static_cast<AnchorPresets>(-1), {0.3f, 0.4f}, {0.6f, 0.7f}},
  };
  eng::Scene scene;
  eng::RectTransform* rt = scene.CreateObject("Element")->AddComponent<eng::RectTransform>();
  for (const Case& c : cases) {
    // These anchors match no preset, so "unchanged" can be told from "set". They are restored for
    // each case; otherwise BottomStretch would start from the anchors BottomRight left behind.
    rt->anchorMin = {0.3f, 0.4f};
    rt->anchorMax = {0.6f, 0.7f};
    rt->anchoredPosition = {9, 9};
    SetAnchor(*rt, c.preset, 12, -7);
    SCOPED_TRACE(static_cast<int>(c.preset));
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(12, -7));
    EXPECT_EQ(rt->anchorMin, c.min);
    EXPECT_EQ(rt->anchorMax, c.max);
  }
}

TEST(SetAnchor, DataNamesKeepTheGameSpelling) {
  int index = 0;
  // The listed values must run 0, 1, 2 and so on without gaps, up to 16; the count of 17 makes 17
  // and -1 above the nearest values outside the range.
  for (const auto& [name, value] : eng::EnumInfo<AnchorPresets>::Values()) EXPECT_EQ(static_cast<int>(value), index++);
  EXPECT_EQ(index, 17);
  // Entry 7 follows three top presets, three middle ones and BottomLeft, and its name is compared
  // letter by letter.
  EXPECT_EQ(eng::EnumInfo<AnchorPresets>::Values()[7].first, "BottonCenter");
}

}  // namespace
