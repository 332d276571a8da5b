// Input: per-frame button, key, touch and axis state and the feed that fills it.
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/ProcessReset.h"

namespace eng {
namespace {

// A button, key or mouse button. A release in the frame of the press waits for the next.
struct ButtonState {
  // The level, true from press to release; down and up are edges that NewFrame clears.
  bool held = false;
  bool down = false;
  bool up = false;
  bool pendingRelease = false;

  // A press while held raises no second edge but calls off a waiting release: press, release,
  // press within one frame leaves the button held with a single down.
  void Press() {
    pendingRelease = false;
    if (held) return;
    held = true;
    down = true;
  }
  // While down is still set the release is only noted, and the next NewFrame carries it out. A tap
  // shorter than a frame thus reads held and down in one frame and up in the next, and polling
  // code sees both.
  void Release() {
    if (!held) return;
    if (down) {
      pendingRelease = true;
      return;
    }
    held = false;
    up = true;
  }
  // Skips the wait that Release keeps, for when the source of the press is lost or replaced.
  void ReleaseNow() {
    if (held) up = true;
    held = false;
    pendingRelease = false;
  }
  // The old edges are cleared before the waiting release is applied; the other way round, its up
  // would be wiped before anyone could read it.
  void NewFrame() {
    down = false;
    up = false;
    if (pendingRelease) {
      pendingRelease = false;
      held = false;
      up = true;
    }
  }
};

struct Finger {
  // The id the feed uses for this finger; id below is the small number handed out through
  // Touch::fingerId.
  int64_t raw = 0;
  int id = 0;
  glm::vec2 pos{0.f};
  glm::vec2 framePos{0.f};
  glm::vec2 downPos{0.f};  // where it came down
  bool began = false;
  bool ended = false;
  bool canceled = false;
  // Lifted in the frame it came down; BeginFrame turns this into ended, or into canceled if
  // pendingCancel is set.
  bool pendingEnd = false;
  bool pendingCancel = false;
  bool gone() const { return ended || canceled; }
  // Also counts a finger whose end is still waiting, so it does not stop a new finger from taking
  // over the mouse.
  bool lifting() const { return gone() || pendingEnd; }
};

struct State {
  std::array<ButtonState, 3> mouse;
  glm::vec2 mousePos{0.f};
  glm::vec2 mouseFramePos{0.f};
  glm::vec2 mouseDownPos{0.f};  // where the left button last went down
  glm::vec2 wheel{0.f};
  // Set while the first finger drives the mouse; real mouse events are ignored then.
  bool mouseFromTouch = false;
  bool mouseCanceled = false;  // the emulated touch ends as canceled (focus lost)
  // Meaningful only while primaryDown is true.
  int64_t primaryRaw = 0;
  bool primaryDown = false;
  std::vector<Finger> fingers;
  std::array<ButtonState, static_cast<size_t>(Key::Count)> keys;
  std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> pad;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
  std::vector<std::string> reportedNames;

  State() { fingers.reserve(10); }
};

// The state is built on first use, and the comma expression makes the registration the initialiser
// of a static, so it runs once per process.
State& S() {
  static State s;
  static const bool registered = (ProcessReset::Register(ResetStage::Services, "input", &Input::ResetForTests), true);
  (void)registered;
  return s;
}

const ButtonState& Key_(Key k) { return S().keys[static_cast<size_t>(k)]; }
const ButtonState& Pad(GamepadButton b) { return S().pad[static_cast<size_t>(b)]; }
// Null for an index outside 0 to 2, which the callers turn into "not pressed".
const ButtonState* Mouse(int button) { return button >= 0 && button < 3 ? &S().mouse[static_cast<size_t>(button)] : nullptr; }

// Skips fingers that are gone: they stay listed until the next BeginFrame, and the same raw id may
// come down again before then. The pointer is good only until the list changes.
Finger* FindFinger(int64_t raw) {
  for (Finger& f : S().fingers)
    if (f.raw == raw && !f.gone()) return &f;
  return nullptr;
}

// Fingers that ended this frame still occupy their ids, so no two touches of a frame share one.
// With 0 and 2 taken, the result is 1.
int LowestFreeFingerId() {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Finger& f : S().fingers) used = used || f.id == id;
    if (!used) return id;
  }
}

// Logs each kind and name once, since callers may ask for the same unknown name every frame.
void ReportUnknown(std::string_view kind, std::string_view name) {
  State& s = S();
  const std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(s.reportedNames.begin(), s.reportedNames.end(), key) != s.reportedNames.end()) return;
  s.reportedNames.push_back(key);
  Log::Error("Input " + std::string(kind) + " '" + std::string(name) + "' is not set up");
}

// The sources of a named button.
struct NamedButton {
  const ButtonState* a = nullptr;
  const ButtonState* b = nullptr;
  const ButtonState* c = nullptr;
  bool Any(bool ButtonState::*flag) const {
    return (a && a->*flag) || (b && b->*flag) || (c && c->*flag);
  }
};

bool FindNamedButton(std::string_view name, NamedButton& out) {
  State& s = S();
  if (name == "Fire1") {
    out = {&s.mouse[0], &Key_(Key::Space), &Pad(GamepadButton::A)};
  } else if (name == "Fire2") {
    out = {&s.mouse[1], &Pad(GamepadButton::B), nullptr};
  } else if (name == "Submit") {
    out = {&Key_(Key::Return), &Pad(GamepadButton::A), nullptr};
  } else if (name == "Cancel") {
    out = {&Key_(Key::Escape), &Pad(GamepadButton::B), nullptr};
  } else {
    ReportUnknown("button", name);
    return false;
  }
  return true;
}

}  // namespace

// Real fingers take precedence; without them the left mouse button stands in as one touch. The
// frame of its release still counts, so that GetTouch can report the end.
int Input::touchCount() {
  const State& s = S();
  if (!s.fingers.empty()) return static_cast<int>(s.fingers.size());
  const ButtonState& m = s.mouse[0];
  return !s.mouseFromTouch && (m.held || m.up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  ENG_ASSERT(index >= 0 && index < touchCount(), "touch index out of range");
  const State& s = S();
  Touch t;
  if (!s.fingers.empty()) {
    const Finger& f = s.fingers[static_cast<size_t>(index)];
    t.fingerId = f.id;
    t.position = f.pos;
    t.pressPosition = f.downPos;
    t.deltaPosition = f.pos - (f.began ? f.downPos : f.framePos);
    // The order matters: an end outranks the rest, and a finger that came down and moved in the
    // same frame still reads Began.
    t.phase = f.canceled ? TouchPhase::Canceled
              : f.ended  ? TouchPhase::Ended
              : f.began  ? TouchPhase::Began
              : t.deltaPosition != glm::vec2(0.f) ? TouchPhase::Moved
                                                  : TouchPhase::Stationary;
    return t;
  }
  const ButtonState& m = s.mouse[0];
  t.fingerId = 0;
  t.position = s.mousePos;
  t.pressPosition = s.mouseDownPos;
  // In the press frame, travel before the press is left out: from x = 100 at frame start, pressed
  // at 300 and now at 305, the delta is 5 and not 205.
  t.deltaPosition = s.mousePos - (m.down ? s.mouseDownPos : s.mouseFramePos);
  t.phase = m.down ? TouchPhase::Began
            : !m.held ? (s.mouseCanceled ? TouchPhase::Canceled : TouchPhase::Ended)
            : t.deltaPosition != glm::vec2(0.f) ? TouchPhase::Moved
                                                : TouchPhase::Stationary;
  return t;
}

bool Input::GetMouseButton(int button) {
  const ButtonState* b = Mouse(button);
  return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
  const ButtonState* b = Mouse(button);
  return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
  const ButtonState* b = Mouse(button);
  return b && b->up;
}
glm::vec2 Input::mousePosition() { return S().mousePos; }
glm::vec2 Input::mouseScrollDelta() { return S().wheel; }

bool Input::GetButton(std::string_view name) {
  NamedButton n;
  return FindNamedButton(name, n) && n.Any(&ButtonState::held);
}
bool Input::GetButtonDown(std::string_view name) {
  NamedButton n;
  return FindNamedButton(name, n) && n.Any(&ButtonState::down);
}
// The name counts as released only when none of its sources is held: letting go of Space while the
// left mouse button is down gives no up for Fire1.
bool Input::GetButtonUp(std::string_view name) {
  NamedButton n;
  return FindNamedButton(name, n) && n.Any(&ButtonState::up) && !n.Any(&ButtonState::held);
}

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse ScrollWheel") return S().wheel.y * 0.1f;
  if (name == "Horizontal") return MoveDirection().x;
  if (name == "Vertical") return MoveDirection().y;
  ReportUnknown("axis", name);
  return 0.f;
}

bool Input::GetKey(Key key) { return key < Key::Count && Key_(key).held; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && Key_(key).down; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && Key_(key).up; }

float Input::GetGamepadAxis(GamepadAxis axis) {
  return axis < GamepadAxis::Count ? S().axes[static_cast<size_t>(axis)] : 0.f;
}
bool Input::GetGamepadButton(GamepadButton button) { return button < GamepadButton::Count && Pad(button).held; }
bool Input::GetGamepadButtonDown(GamepadButton button) { return button < GamepadButton::Count && Pad(button).down; }
bool Input::GetGamepadButtonUp(GamepadButton button) { return button < GamepadButton::Count && Pad(button).up; }

// Keys, d-pad and stick add up, and opposite directions cancel out. The result is at most 1 long.
glm::vec2 Input::MoveDirection() {
  auto held = [](Key a, Key b, GamepadButton c) { return Key_(a).held || Key_(b).held || Pad(c).held; };
  glm::vec2 d(0.f);
  d.x += held(Key::D, Key::Right, GamepadButton::DPadRight) ? 1.f : 0.f;
  d.x -= held(Key::A, Key::Left, GamepadButton::DPadLeft) ? 1.f : 0.f;
  d.y += held(Key::W, Key::Up, GamepadButton::DPadUp) ? 1.f : 0.f;
  d.y -= held(Key::S, Key::Down, GamepadButton::DPadDown) ? 1.f : 0.f;

  const glm::vec2 stick(GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY));
  const float len = glm::length(stick);
  // Rescales the range beyond the dead zone to 0..1, so movement starts from zero instead of
  // jumping. If the dead zone were 0.2, a deflection of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5.
  if (len > kStickDeadZone) d += stick / len * std::min(1.f, (len - kStickDeadZone) / (1.f - kStickDeadZone));

  const float total = glm::length(d);
  // Two keys give (1, 1), length 1.41, cut to about (0.71, 0.71), so diagonals are no faster;
  // shorter vectors keep their length.
  return total > 1.f ? d / total : d;
}

// Must run before the frame's events are fed: it clears the edges and the wheel, so a press fed
// earlier would lose its down.
void Input::BeginFrame() {
  State& s = S();
  for (ButtonState& b : s.mouse) b.NewFrame();
  for (ButtonState& b : s.keys) b.NewFrame();
  for (ButtonState& b : s.pad) b.NewFrame();
  s.mouseFramePos = s.mousePos;
  s.wheel = glm::vec2(0.f);
  s.mouseCanceled = false;

  // Erasing comes before the loop below, so a finger whose waiting end is applied there stays
  // listed for this whole frame.
  s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return f.gone(); }),
                  s.fingers.end());
  for (Finger& f : s.fingers) {
    f.began = false;
    f.framePos = f.pos;
    if (f.pendingEnd) {
      f.pendingEnd = false;
      (f.pendingCancel ? f.canceled : f.ended) = true;
    }
  }
  // Hands the pointer back to the real mouse once the last finger has left the list and the
  // emulated press is over.
  if (s.fingers.empty() && !s.mouse[0].held) s.mouseFromTouch = false;
}

void Input::FeedMouseButton(int button, bool down) {
  State& s = S();
  if (button < 0 || button >= 3 || (button == 0 && s.mouseFromTouch)) return;
  ButtonState& b = s.mouse[static_cast<size_t>(button)];
  // Only a fresh press moves the press position; a repeated down event while held leaves it alone.
  if (button == 0 && down && !b.held) s.mouseDownPos = s.mousePos;
  down ? b.Press() : b.Release();
}

void Input::FeedMouseMove(float x, float y) {
  State& s = S();
  if (!s.mouseFromTouch) s.mousePos = {x, y};
}

void Input::FeedWheel(float notchesX, float notchesY) { S().wheel += glm::vec2(notchesX, notchesY); }

// Began adds a finger, and other phases update a known one; events for an unknown id are dropped.
// A repeated Began for a listed finger only moves it.
void Input::FeedFinger(int64_t id, TouchPhase phase, float x, float y) {
  State& s = S();
  const glm::vec2 p(x, y);
  Finger* f = FindFinger(id);
  if (phase == TouchPhase::Began && !f) {
    // Checked before the new finger is added, so it does not count itself. If the first finger
    // lifts while a second stays down, a third does not take over the mouse.
    bool othersDown = false;
    for (const Finger& o : s.fingers) othersDown = othersDown || !o.lifting();
    Finger n;
    n.raw = id;
    n.id = LowestFreeFingerId();
    n.pos = n.framePos = n.downPos = p;
    n.began = true;
    s.fingers.push_back(n);
    if (!othersDown && !s.primaryDown) {
      // The first finger drives the mouse: move it there, then press.
      if (!s.mouseFromTouch) s.mouse[0].ReleaseNow();
      s.mouseFromTouch = true;
      s.primaryRaw = id;
      s.primaryDown = true;
      s.mousePos = s.mouseDownPos = p;
      s.mouse[0].Press();
    }
    return;
  }
  // A finger whose end is waiting takes no further events, so it ends where it lifted.
  if (!f || f->pendingEnd) return;
  f->pos = p;
  const bool primary = s.primaryDown && s.primaryRaw == id;
  if (primary) s.mousePos = p;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    // Holding back the end lets this frame report Began and the next one Ended or Canceled.
    if (f->began) {
      f->pendingEnd = true;
      f->pendingCancel = phase == TouchPhase::Canceled;
    } else {
      (phase == TouchPhase::Canceled ? f->canceled : f->ended) = true;
    }
    if (primary) {
      s.primaryDown = false;
      s.mouse[0].Release();
    }
  }
}

void Input::FeedKey(Key key, bool down) {
  if (key >= Key::Count) return;
  ButtonState& b = S().keys[static_cast<size_t>(key)];
  down ? b.Press() : b.Release();
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  if (axis < GamepadAxis::Count) S().axes[static_cast<size_t>(axis)] = std::clamp(value, -1.f, 1.f);
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
  if (button >= GamepadButton::Count) return;
  ButtonState& b = S().pad[static_cast<size_t>(button)];
  down ? b.Press() : b.Release();
}

// Ends everything at once, without the one-frame wait. Canceled fingers stay listed until the next
// BeginFrame, so readers can still see the Canceled phase.
void Input::CancelAll() {
  State& s = S();
  for (Finger& f : s.fingers)
    if (!f.gone()) {
      f.canceled = true;
      f.pendingEnd = false;
    }
  s.primaryDown = false;
  // Read before the loop below clears held. A press driven by a finger is left out, as that finger
  // reports its own cancel.
  s.mouseCanceled = s.mouse[0].held && !s.mouseFromTouch;
  for (ButtonState& b : s.mouse) b.ReleaseNow();
  for (ButtonState& b : s.keys) b.ReleaseNow();
  for (ButtonState& b : s.pad) b.ReleaseNow();
  // Axes have no release event, so a tilted stick would otherwise keep its last value until the
  // next feed.
  s.axes.fill(0.f);
}

// Also empties the list of reported names, so unknown ones are logged again.
void Input::ResetForTests() { S() = State{}; }

}  // namespace eng
