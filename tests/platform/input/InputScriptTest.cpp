// Scripted input: the file format's errors, and a script that presses a UI button through
// the frame loop.
#include <gtest/gtest.h>

#include "../ui/UiTestSupport.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiEventSystem.h"

namespace {

using eng::Input;
using eng::InputScript;

// Checks scripted input from the text of a script to its effect on the game. The error tests feed
// LoadText faulty scripts through this helper, which returns the JSON path carried by the
// DataError; an empty path means the document as a whole, and the text for no error matches none
// of the expected paths, so a script that loads by mistake fails its case. The later tests feed a
// valid script into the static Input state frame by frame, first by hand and then through the
// engine's loop with a UI button as the receiver. Input, Time and Engine are shared state, so
// those tests reset what they use.
std::string ErrorPath(const std::string& text) {
  try {
    InputScript::LoadText(text, "script.json");
  } catch (const eng::DataError& e) {
    EXPECT_EQ(e.file(), "script.json");
    return e.jsonPath();
  }
  return "(no error)";
}

TEST(InputScriptFile, BadScriptsNameThePlace) {
  struct Case {
    const char* text;
    const char* path;
  };
  // A missing field is reported at the path where it should have been, as with a tap without pos.
  // A pointerUp for a finger that never went down is a fault of the sequence, not of one field, so
  // its path stops at /events.
  const Case cases[] = {
      {R"([])", ""},
      {R"({"events": [], "speed": 2})", "/speed"},
      {R"({"events": [{"type": "tap", "pos": [1, 2]}]})", "/events/0/frame"},
      {R"({"events": [{"frame": -1, "type": "tap", "pos": [1, 2]}]})", "/events/0/frame"},
      {R"({"events": [{"frame": 1, "type": "poke", "pos": [1, 2]}]})", "/events/0/type"},
      {R"({"events": [{"frame": 1, "type": "tap"}]})", "/events/0/pos"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1]}]})", "/events/0/pos"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1, 2], "frac": [0, 0]}]})", "/events/0/frac"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1, 2], "key": "W"}]})", "/events/0/key"},
      {R"({"events": [{"frame": 1, "type": "keyDown", "key": "Q"}]})", "/events/0/key"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1, 2], "button": 3}]})", "/events/0/button"},
      {R"({"events": [{"frame": 1, "type": "drag", "pos": [1, 2]}]})", "/events/0/to"},
      {R"({"events": [{"frame": 1, "type": "pointerUp", "finger": 2}]})", "/events"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorPath(c.text), c.path) << c.text;

  try {
    InputScript::LoadText("{\n  \"events\": [\n    {\"frame\": 1,, }\n  ]\n}", "broken.json");
    // Reached only if LoadText did not throw. The doubled comma sits on the third line of the
    // text, which is the line number the message must carry.
    ADD_FAILURE() << "a syntax error must be reported";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json:3"), std::string::npos) << e.what();
  }
  // An unreadable file surfaces as the same exception type as bad content, so a caller needs one
  // handler for both.
  EXPECT_THROW(InputScript::LoadFile("/nonexistent/script.json"), eng::DataError);
}

TEST(InputScriptFile, ScriptsThatWouldRunAwayAreErrors) {
  // A few hundred bytes of drags must not expand to gigabytes of events.
  std::string drags = R"({"events": [)";
  // One drag expands to 100002 events, so the division gives the drags that fit and the extra one
  // goes over the limit. With a limit of 1000000, nine fit (900018 events) and the tenth fails, at
  // /events/9. The error is therefore expected at the last drag, index dragCount - 1.
  const int dragCount = static_cast<int>(InputScript::kMaxEvents / 100002) + 1;  // down, moves, up
  for (int i = 0; i < dragCount; ++i)
    drags += std::string(i ? "," : "") + R"({"frame": 0, "type": "drag", "pos": [0, 0], "to": [9, 9], "frames": 100000})";
  drags += "]}";
  struct Case {
    std::string text;
    std::string path;
  };
  // The limits also cover where an event ends: a drag from frame 9999999 has an acceptable start,
  // and its 5 frames carry it too far, so the path names frames. 1e300 is a valid double far
  // beyond the range of a float and is refused at its own element, while 1e999 does not even fit a
  // double and fails the parse, which has no path to give.
  const Case cases[] = {
      {drags, "/events/" + std::to_string(dragCount - 1)},
      {R"({"events": [{"frame": 20000000, "type": "tap", "pos": [1, 2]}]})", "/events/0/frame"},
      {R"({"events": [{"frame": 9999999, "type": "drag", "pos": [1, 2], "to": [3, 4], "frames": 5}]})",
       "/events/0/frames"},
      {R"({"events": [{"frame": 1, "type": "keyHold", "key": "W", "frames": 10000000}]})", "/events/0/frames"},
      {R"({"events": [{"frame": 1e12, "type": "tap", "pos": [1, 2]}]})", "/events/0/frame"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1e300, 2]}]})", "/events/0/pos/0"},
      {R"({"events": [{"frame": 1, "type": "wheel", "notches": -1e300}]})", "/events/0/notches"},
      {R"({"events": [{"frame": 1, "type": "wheel", "notches": [0, 1e300]}]})", "/events/0/notches/1"},
      {R"({"events": [{"frame": 1, "type": "tap", "pos": [1e999, 2]}]})", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorPath(c.text), c.path) << c.text.substr(0, 120);
}

// The events are listed out of frame order (3, 1, 6) on purpose of the check: Feed must go by each
// event's frame, not by its place in the list.
TEST(InputScriptFile, EventsAreFedAtTheirFrames) {
  Input::ResetForTests();
  const InputScript s = InputScript::LoadText(R"({
    // comments are allowed
    "events": [
      {"frame": 3, "type": "keyHold", "key": "W", "frames": 2},
      {"frame": 1, "type": "drag", "frac": [0.5, 0.5], "toFrac": [0.5, 1.0], "frames": 2, "finger": 1},
      {"frame": 6, "type": "wheel", "notches": [0, -2]}
    ]})", "script.json");
  EXPECT_EQ(s.lastFrame(), 6);
  // Fractions are multiplied by this size, so the drag runs from y = 0.5 * 200 = 100 to y = 200.
  const glm::vec2 screen(100, 200);
  std::vector<std::string> seen;
  for (long long f = 0; f <= 6; ++f) {
    // BeginFrame comes before Feed, as it clears what counts per frame, such as the wheel and the
    // press edges; the other way round the fed events would be aged before they are read.
    Input::BeginFrame();
    s.Feed(f, screen);
    std::string line = std::to_string(f) + ":";
    if (Input::touchCount() > 0) {
      const eng::Touch t = Input::GetTouch(0);
      line += " touch " + std::to_string(static_cast<int>(t.position.y)) + " phase " + std::to_string(static_cast<int>(t.phase));
    }
    if (Input::GetKey(eng::Key::W)) line += " W";
    if (Input::mouseScrollDelta().y != 0.f) line += " wheel " + std::to_string(static_cast<int>(Input::mouseScrollDelta().y));
    seen.push_back(line);
  }
  // The two-frame drag begins at frame 1, is halfway (150) at 2, arrives (200) at 3 and lifts at
  // 4, the frame after its last move. The key goes down at 3 and is held for two frames, so it
  // reads as up at 5. Phases appear as numbers: 0 began, 1 moved, 3 ended.
  EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1: touch 100 phase 0", "2: touch 150 phase 1",
                                            "3: touch 200 phase 1 W", "4: touch 200 phase 3 W", "5:",
                                            "6: wheel -2"}));
  Input::ResetForTests();
}

TEST(InputScriptLoop, AScriptedTapPressesAButton) {
  eng::Time::ResetForTests();
  eng::Engine::ResetForTests();
  Input::ResetForTests();
  uitest::SetScreen(540, 960);
  eng::Scene scene("scripted");
  eng::Scene::SetActive(&scene);
  eng::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas");
  // A 300 x 120 button near the bottom centre: pixels x 195..345, y 90..150.
  eng::RectTransform* rt = uitest::MakeImage(scene, canvas, "PlayButton",
                                             {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .anchoredPosition = {0, 240}, .sizeDelta = {300, 120}});
  auto* button = rt->gameObject().AddComponent<uitest::ButtonRecorder>();

  // On the 540 x 960 screen the fraction (0.5, 0.125) is pixel (270, 120), the centre of the
  // button; pixel (20, 20) lies outside it.
  const InputScript script = InputScript::LoadText(R"({"events": [
      {"frame": 2, "type": "tap", "pos": [20, 20]},
      {"frame": 5, "type": "tap", "frac": [0.5, 0.125]}
  ]})", "press.json");
  eng::InputSystem input;
  eng::UiEventSystem ui;
  input.SetScript(&script);
  eng::Engine::AddSystem(&input);
  eng::Engine::AddSystem(&ui);

  std::vector<int> clicksAfterFrame;
  // Two frames run beyond the press at frame 5: the lift at 6 must click once, and frame 7 must
  // not add another click.
  for (int frame = 0; frame < 8; ++frame) {
    eng::Engine::Step(scene, 1.f / 60.f, false);
    clicksAfterFrame.push_back(button->clicks);
  }
  EXPECT_EQ(clicksAfterFrame, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}))
      << "the tap misses at frame 2, and the one at frame 5 clicks when it lifts at frame 6";
  EXPECT_EQ(input.frame(), 8);

  // The scene is emptied and the engine reset while input and ui, which were registered by
  // address, are still alive.
  scene.Clear();
  eng::Engine::ResetForTests();
  Input::ResetForTests();
}

}  // namespace
