// Clip player: lengths, default clip, interpolation, colour, alpha and active tracks, time, events.
#include "platform/animation/ClipPlayer.h"

#include "AnimTestScene.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Counts the clip events that reach it.
class EventProbe : public Component {
 public:
  // The sum shows which events arrived and the count how many: amounts of 1, 10 and 1 give a total
  // of 12 in 3 calls.
  void Hit(float amount) { total += amount; ++calls; }
  float total = 0.f;
  int calls = 0;
};

class ClipPlayerTest : public animtest::AnimScene {
 protected:
  void SetUp() override {
    AnimScene::SetUp();
    // The registry is shared by the whole process, so the probe is registered by the first test
    // alone. The operation name given here is what lets a clip event say "EventProbe.Hit".
    if (!Registry::Get().Find("EventProbe")) Registry::Get().Component<EventProbe>("EventProbe").Op("Hit", &EventProbe::Hit);
  }
  // An object "P" with a ClipPlayer holding the given clips and a child "C".
  ClipPlayer& Player(const std::string& clips, const std::string& extra = "") {
    // The extra text is spliced in right after the clips array, inside the same component object,
    // so it must start with a comma. The returned player belongs to the scene.
    Load(R"([{"name": "P", "components": [{"type": "ClipPlayer", "clips": )" + clips + extra +
         R"(}, {"type": "EventProbe"}], "children": [{"name": "C"}]}])");
    return *Find("P").GetComponent<ClipPlayer>();
  }
};

TEST_F(ClipPlayerTest, LengthIsTheLastKeyOrEvent) {
  ClipPlayer& p = Player(R"([
      {"name": "in", "tracks": [{"property": "Scale", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
                                {"path": "C", "keys": [{"time": 0.7, "value": [0, 1, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]},
      {"name": "ping", "events": [{"time": 1.25, "function": "EventProbe.Hit"}]},
      {"name": "empty"}])");
  EXPECT_FLOAT_EQ(p.GetClipLength("in"), 0.7f) << "keys authored out of order still count";
  EXPECT_FLOAT_EQ(p.GetClipLength("ping"), 1.25f);
  EXPECT_FLOAT_EQ(p.GetClipLength("empty"), 0.f);
  EXPECT_FLOAT_EQ(p.GetClipLength("missing"), 0.f);
  // An empty clip and an unknown name both report 0; the warning is what tells them apart.
  EXPECT_EQ(CapturedWarnings(), 1);
}

TEST_F(ClipPlayerTest, DefaultClipPlaysWhenEnabledAndStopsAtItsEnd) {
  ClipPlayer& p = Player(R"([{"name": "pop", "tracks": [{"property": "Scale",
      "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 2}]}]}])",
                         R"(, "defaultClip": "pop")");
  EXPECT_TRUE(p.IsPlaying("pop"));
  EXPECT_EQ(Find("P").transform().localScale(), glm::vec3(0.f)) << "the first frame is written by Play";
  // 0.25 s is half of the 0.5 s clip, so the scale is 1 on its way to 2. The next 20 frames bring
  // the total to 0.58 s, past the end.
  Step(15);
  EXPECT_NEAR(Find("P").transform().localScale().x, 1.f, 1e-4f);
  Step(20);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(Find("P").transform().localScale(), glm::vec3(2.f)) << "a clip that does not loop holds its end";

  Find("P").SetActive(false);
  Find("P").SetActive(true);
  EXPECT_TRUE(p.IsPlaying("pop")) << "enabling plays the default clip again";
}

TEST_F(ClipPlayerTest, InterpolationModes) {
  struct Case {
    const char* mode;
    float at;
    float expected;
  };
  // Smooth follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10. At 0.5 it
  // meets the straight line, so only the 0.25 case tells the two modes apart. Step holds the first
  // key until the second is reached, and times outside the keys take the nearest end value.
  const Case cases[] = {{"Linear", 0.25f, 2.5f}, {"Smooth", 0.25f, 1.5625f}, {"Smooth", 0.5f, 5.f},
                        {"Step", 0.99f, 0.f},    {"Linear", 2.f, 10.f},     {"Linear", -1.f, 0.f}};
  ClipPlayer& p = Player(R"([
      {"name": "Linear", "tracks": [{"path": "C", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]},
      {"name": "Smooth", "tracks": [{"path": "C", "interpolation": "Smooth",
                                     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]},
      {"name": "Step", "tracks": [{"path": "C", "interpolation": "Step",
                                   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}])");
  for (const Case& c : cases) {
    // The clips are named after their modes, so one string picks the clip and labels a failure.
    // Sampling writes the pose directly, with no playback or frame step.
    p.Sample(c.mode, c.at);
    EXPECT_NEAR(Find("P/C").transform().localPosition().x, c.expected, 1e-4f) << c.mode << " at " << c.at;
  }
}

TEST_F(ClipPlayerTest, ColourAlphaAndActiveTracks) {
  Load(R"([{"name": "Root", "components": [{"type": "ClipPlayer", "clips": [{"name": "show", "tracks": [
      {"path": "Icon", "property": "Color", "keys": [{"time": 0, "value": "#000000"}, {"time": 1, "value": "#FFFFFF"}]},
      {"path": "Label", "property": "Alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"path": "Mesh", "property": "Color", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]},
      {"path": "Badge", "property": "Active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"path": "Panel", "property": "Alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
      {"path": "Panel", "keys": [{"time": 0, "value": [0, -100]}, {"time": 1, "value": [0, 100]}]}]}]}],
    "children": [{"name": "Icon", "components": [{"type": "Image"}]}, {"name": "Panel"},
                 {"name": "Label", "components": [{"type": "TextLabel", "color": [0.2, 0.4, 0.6, 1]}]},
                 {"name": "Mesh"}, {"name": "Badge"}]}])");
  // These components are added before the clip is played, so the first frame written already finds
  // them.
  auto* mesh = Find("Root/Mesh").AddComponent<MeshRenderer>();
  auto* group = Find("Root/Panel").AddComponent<CanvasGroup>();
  auto* rect = Find("Root/Panel").AddComponent<RectTransform>();
  auto& player = *Find("Root").GetComponent<ClipPlayer>();
  player.Play("show");
  EXPECT_FALSE(Find("Root/Badge").activeSelf());
  // A quarter of the one-second clip: values rising from 0 to 1 stand at 0.25, the panel's falling
  // alpha at 0.75, and its position at -100 + 0.25 * 200 = -50.
  Step(15);
  EXPECT_FALSE(Find("Root/Badge").activeSelf()) << "active keys hold until the next key";
  EXPECT_NEAR(Find("Root/Icon").GetComponent<Image>()->color.r, 0.25f, 1e-3f);
  const glm::vec4 label = Find("Root/Label").GetComponent<TextLabel>()->color;
  EXPECT_NEAR(label.a, 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(label.g, 0.4f) << "an alpha track keeps the colour";
  EXPECT_NEAR(mesh->color.b, 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(mesh->color.a, 1.f) << "three numbers are an opaque colour";
  // Colouring the mesh must leave the renderer with a material of its own.
  EXPECT_TRUE(mesh->hasOwnMaterial());
  EXPECT_NEAR(group->alpha, 0.75f, 1e-3f) << "a canvas group takes the alpha";
  EXPECT_NEAR(rect->anchoredPosition.y, -50.f, 0.1f) << "a UI element moves by its anchored position";
  Step(15);
  EXPECT_TRUE(Find("Root/Badge").activeSelf());
}

// Half a second of the slide is x = 3. The second play writes x = 0 at once, so another 30 frames
// give 3 again; had it merely continued, x would have been 6. The 30 frames after the stop must
// change nothing.
TEST_F(ClipPlayerTest, PlayRestartsStopHoldsAndLoopsWrap) {
  ClipPlayer& p = Player(R"([
      {"name": "slide", "tracks": [{"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [6, 0, 0]}]}]},
      {"name": "spin", "loop": true, "tracks": [{"property": "Rotation",
          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]}])",
                         R"(, "playAutomatically": false)");
  GameObject& o = Find("P");
  EXPECT_FALSE(p.IsPlaying());
  p.Play("slide");
  Step(30);
  p.Play("slide");
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.f);
  Step(30);
  p.Stop();
  Step(30);
  EXPECT_NEAR(o.transform().localPosition().x, 3.f, 1e-3f);
  EXPECT_FALSE(p.IsPlaying("slide"));

  p.Play("spin");
  Step(75);  // 1.25 s
  EXPECT_TRUE(p.IsPlaying("spin"));
  // 1.25 s into a one-second loop wraps to 0.25 s, a quarter of the 90 degree turn.
  EXPECT_NEAR(p.CurrentTime(), 0.25f, 1e-3f);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 22.5f, 0.05f);
}

TEST_F(ClipPlayerTest, ScaledOrUnscaledTime) {
  for (bool unscaled : {false, true}) {
    ClipPlayer& p = Player(R"([{"name": "c", "tracks": [{"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]}])",
                           std::string(R"(, "defaultClip": "c", "useUnscaledTime": )") + (unscaled ? "true" : "false"));
    // With the time scale at 0, scaled time stands still while 30 unscaled frames still add up to
    // 0.5 s.
    Time::SetTimeScale(0.f);
    Step(30);
    EXPECT_FLOAT_EQ(p.CurrentTime(), unscaled ? 0.5f : 0.f) << unscaled;
    // The scale is global, so it is put back before the next pass. Clearing the scene also removes
    // this pass's "P", which leaves the next lookup just the new one.
    Time::SetTimeScale(1.f);
    scene.Clear();
  }
}

// The last event sits at 1 s and so sets the loop length. By 90 frames the probe has 1 at the
// start, 10 at 0.5 s and 1 after the wrap, 12 in all; the next 60 frames add another 10 and 1.
TEST_F(ClipPlayerTest, EventsFireOncePerPass) {
  ClipPlayer& p = Player(R"([{"name": "coins", "loop": true, "events": [
      {"time": 0, "function": "EventProbe.Hit", "floatParameter": 1},
      {"time": 0.5, "function": "EventProbe.Hit", "floatParameter": 10},
      {"time": 1, "function": "EventProbe.Nope"}]}])",
                         R"(, "defaultClip": "coins")");
  auto* probe = Find("P").GetComponent<EventProbe>();
  EXPECT_EQ(probe->calls, 1) << "an event at time 0 fires as the clip starts";
  Step(90);  // 1.5 s: 0.5, the end, the start again
  EXPECT_EQ(probe->total, 12.f);
  Step(60);  // 2.5 s
  EXPECT_EQ(probe->total, 23.f);
  // The event at 1 s names an operation the probe does not have, and two passes have reached it.
  // Unlike an animator's unknown parameter, it is reported again on each pass.
  EXPECT_EQ(CapturedWarnings(), 2) << "a missing operation warns each time it is reached";
  p.Stop();
}

}  // namespace
}  // namespace eng
