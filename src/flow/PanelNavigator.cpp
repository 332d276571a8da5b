// PanelNavigator: the keyboard and gamepad on the front panel, and whether play has the steering.
#include "flow/PanelNavigator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "flow/PanelKeys.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace {

using eng::GamepadButton;
using eng::Input;
using eng::Key;

// The stick counts as flicked past this deflection and as back at rest below kStickRest.
constexpr float kStickFlick = 0.5f;
// The gap between the two limits stops a stick trembling around one value from stepping
// repeatedly: after a flick past 0.5, the deflection must fall below 0.3 before the same direction
// counts again.
constexpr float kStickRest = 0.3f;

eng::Ref<PanelNavigator>& CurrentRef() {
  static eng::Ref<PanelNavigator> current;
  return current;
}

bool AnyKeyDown(std::initializer_list<Key> keys) {
  return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); });
}
bool AnyPadDown(std::initializer_list<GamepadButton> buttons) {
  return std::any_of(buttons.begin(), buttons.end(), [](GamepadButton b) { return Input::GetGamepadButtonDown(b); });
}

}  // namespace

void PanelNavigator::Describe(eng::TypeBuilder<PanelNavigator>& t) {
  t.Field("flow", &PanelNavigator::flow)
      .Field("playState", &PanelNavigator::playState)
      .Field("playBackButton", &PanelNavigator::playBackButton)
      .Field("focusMarker", &PanelNavigator::focusMarker)
      .Field("focusPadding", &PanelNavigator::focusPadding);
}

PanelNavigator* PanelNavigator::Current() { return CurrentRef().Get(); }

UIBehaviourBase* PanelNavigator::FrontPanel() {
  UIBehaviourBase* front = nullptr;
  // The comparison is strict, so among open panels of equal order the one met first in Live()
  // stays in front.
  for (UIBehaviourBase* panel : UIBehaviourBase::Live())
    if (panel->isOpen() && panel->gameObject().activeInHierarchy() && (!front || panel->order() > front->order()))
      front = panel;
  return front;
}

bool PanelNavigator::PlayHasControls() {
  if (FrontPanel()) return false;
  const PanelNavigator* navigator = Current();
  // A scene without a navigator has no flow to ask, so having no open panel is enough.
  return !navigator || navigator->InPlay();
}

bool PanelNavigator::InPlay() const {
  const State* wanted = playState.Get();
  const StateMachineManager* machine = flow.Get();
  // Without a state or machine to compare, every moment counts as play.
  if (!wanted || !machine) return true;
  const StateMachineRunner* runner = machine->Runner();
  // The runner holds its states as IStateBehaviour, so the wanted state is converted to that base
  // and the two are compared by identity.
  return runner && runner->CurrentState() == static_cast<const IStateBehaviour*>(wanted);
}

void PanelNavigator::OnEnable() { CurrentRef() = this; }

void PanelNavigator::OnDisable() {
  // Another navigator enabled in the meantime has already replaced this one and must keep its
  // registration.
  if (CurrentRef().Get() == this) CurrentRef().Reset();
  if (submitHeld_ || backHeld_)
    if (eng::UiEventSystem* ui = eng::UiEventSystem::Current()) ui->KeysRelease(false);
  submitHeld_ = backHeld_ = false;
}

bool PanelNavigator::Shown(const ButtonHolding* button) {
  if (!button || !button->isActiveAndEnabled()) return false;
  const eng::RectTransform* rect = button->gameObject().GetComponent<eng::RectTransform>();
  const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return !canvas || canvas->IsShown();
}

bool PanelNavigator::Pressable(const ButtonHolding* button) {
  if (!Shown(button)) return false;
  const eng::Image* image = button->image.Get();
  return !image || image->raycastTarget;
}

bool PanelNavigator::Reachable(const ButtonHolding* button, eng::UiEventSystem& ui) {
  if (!Pressable(button)) return false;
  const eng::RectTransform* rect = button->gameObject().GetComponent<eng::RectTransform>();
  if (!rect) return true;
  // Tests the centre of the button as a pointer would, so a button covered there by something else
  // is not pressed by a key either.
  const eng::UiDrawItem* hit = ui.layout().Raycast(rect->LocalToScreenPoint(rect->rect().center()));
  if (!hit || !hit->interactable || !hit->object) return false;
  // The hit may be a child drawn on top of the button, so the search climbs through the parents
  // until it meets the button itself.
  for (const eng::Transform* t = &hit->object->transform(); t; t = t->parent())
    if (&t->gameObject() == &button->gameObject()) return true;
  return false;
}

ButtonHolding* PanelNavigator::FirstFocus(const PanelKeys& keys) {
  if (Pressable(keys.defaultButton.Get())) return keys.defaultButton.Get();
  for (const eng::Ref<ButtonHolding>& b : keys.focusOrder)
    if (Pressable(b.Get())) return b.Get();
  return nullptr;
}

void PanelNavigator::MoveFocus(const PanelKeys& keys, int step) {
  const auto n = static_cast<int>(keys.focusOrder.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (keys.focusOrder[static_cast<size_t>(i)].Get() == focus_.Get()) at = i;
  // When the focus is not in the list, a forward step starts from -1 and reaches entry 0, while a
  // backward step starts from n and reaches entry n - 1.
  if (at < 0) at = step > 0 ? -1 : n;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the index positive when stepping back: from 0 with n = 4, -1 becomes 3. The
    // loop makes at most one full circle, and if nothing is pressable the focus stays as it was.
    at = ((at + step) % n + n) % n;
    if (ButtonHolding* b = keys.focusOrder[static_cast<size_t>(at)].Get(); Pressable(b)) {
      focus_ = b;
      return;
    }
  }
}

int PanelNavigator::FocusStep() {
  int step = 0;
  if (AnyKeyDown({Key::Down, Key::S, Key::Right, Key::D}) ||
      AnyPadDown({GamepadButton::DPadDown, GamepadButton::DPadRight}))
    step = 1;
  if (AnyKeyDown({Key::Up, Key::W, Key::Left, Key::A}) || AnyPadDown({GamepadButton::DPadUp, GamepadButton::DPadLeft}))
    step = -1;
  // Later checks override earlier ones in the same frame: Tab beats the arrows and d-pad, and a
  // fresh stick flick beats Tab.
  if (Input::GetKeyDown(Key::Tab)) step = Input::GetKey(Key::LeftShift) ? -1 : 1;

  const glm::vec2 stick(Input::GetGamepadAxis(eng::GamepadAxis::LeftX), Input::GetGamepadAxis(eng::GamepadAxis::LeftY));
  int stickDir = 0;
  // Only the stronger axis counts, with a tie going to the vertical one. Pushing up or left steps
  // back, and down or right steps forward.
  if (std::abs(stick.y) >= std::abs(stick.x)) {
    stickDir = stick.y > kStickFlick ? -1 : (stick.y < -kStickFlick ? 1 : 0);
  } else {
    stickDir = stick.x > kStickFlick ? 1 : (stick.x < -kStickFlick ? -1 : 0);
  }
  if (glm::length(stick) < kStickRest) {
    stickStep_ = 0;
  } else if (stickDir != 0 && stickDir != stickStep_) {
    // Remembering the direction makes a held stick step once, while swinging straight to the
    // opposite side counts at once without a rest.
    stickStep_ = stickDir;
    step = stickDir;
  }
  return step;
}

// The order matters: a change of front panel is settled first, so that focus moves, key presses
// and the marker below all work on the panel now in front.
void PanelNavigator::OnFrame() {
  eng::UiEventSystem* ui = eng::UiEventSystem::Current();
  UIBehaviourBase* front = FrontPanel();
  const PanelKeys* keys = front ? front->gameObject().GetComponent<PanelKeys>() : nullptr;
  if (front != front_.Get()) {
    // A new front panel starts on its default button; a key press still held on the old
    // one ends without a click.
    front_ = front;
    focus_ = keys ? FirstFocus(*keys) : nullptr;
    if (ui && (submitHeld_ || backHeld_)) ui->KeysRelease(false);
    submitHeld_ = backHeld_ = false;
  }
  // A mouse click hides the focus marker until a key or the gamepad is used again; the focus
  // itself is kept.
  if (Input::GetMouseButtonDown(0)) keysInUse_ = false;

  if (keys) {
    if (const int step = FocusStep(); step != 0) {
      keysInUse_ = true;
      MoveFocus(*keys, step);
    }
    // A button resting after a click keeps the focus; one that went away hands it on.
    if (!Shown(focus_.Get())) focus_ = FirstFocus(*keys);
  }

  const bool submitDown = AnyKeyDown({Key::Return, Key::Space}) || AnyPadDown({GamepadButton::A});
  // The down flags start a press and these held flags end it, so releasing Return while Space is
  // still held does not end the press.
  const bool submitNow = Input::GetKey(Key::Return) || Input::GetKey(Key::Space) || Input::GetGamepadButton(GamepadButton::A);
  const bool backDown = AnyKeyDown({Key::Escape}) || AnyPadDown({GamepadButton::B});
  const bool backNow = Input::GetKey(Key::Escape) || Input::GetGamepadButton(GamepadButton::B);
  if (submitDown || backDown) keysInUse_ = true;

  if (ui) {
    ButtonHolding* pressNow = nullptr;
    if (submitDown && !submitHeld_ && front) pressNow = focus_.Get();
    if (backDown && !backHeld_)
      pressNow = front ? (keys ? keys->backButton.Get() : nullptr) : (InPlay() ? playBackButton.Get() : nullptr);
    if (pressNow && Reachable(pressNow, *ui)) {
      ui->KeysPress(&pressNow->gameObject());
      // When both go down together the press belongs to back, so only letting go of back may end
      // it.
      submitHeld_ = submitDown && !backDown;
      backHeld_ = backDown;
    } else if ((submitHeld_ && !submitNow) || (backHeld_ && !backNow)) {
      // The key that began the press is up, so it is released with true, unlike the presses cut
      // short by a panel change or by disabling.
      ui->KeysRelease(true);
      submitHeld_ = backHeld_ = false;
    }
  }
  PlaceMarker();
}

void PanelNavigator::PlaceMarker() {
  eng::RectTransform* marker = focusMarker.Get();
  if (!marker) return;
  const ButtonHolding* button = focus_.Get();
  // Frame what the button animates (the visible button of a full-screen tap area).
  const eng::Transform* shown = button ? button->target.Get() : nullptr;
  const eng::RectTransform* rect = shown ? shown->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  const eng::RectTransform* parent = marker->parentRect();
  // Until keys are in use, or when the button has no animated target with a rectangle, the marker
  // stays hidden.
  const bool show = keysInUse_ && front_ && rect && parent && Shown(button);
  if (marker->gameObject().activeSelf() != show) marker->gameObject().SetActive(show);
  if (!show) return;
  glm::vec3 c[4];
  rect->GetWorldCorners(c);
  glm::vec2 lo, hi;
  // The marker is placed in its own parent's space, so two opposite corners of the target are
  // converted into it; if either fails, the marker keeps its last place.
  if (!parent->ScreenPointToLocalPoint(glm::vec2(c[0]), lo) || !parent->ScreenPointToLocalPoint(glm::vec2(c[2]), hi))
    return;
  // With anchors and pivot all at the parent's minimum corner, the position is a plain offset from
  // there and sizeDelta is the full size. For a target from x = 100 to 300 in a parent starting at
  // 0, padding 8 gives position 92 and width 216.
  marker->anchorMin = marker->anchorMax = marker->pivot = glm::vec2(0.f);
  marker->anchoredPosition = lo - parent->rect().min() - glm::vec2(focusPadding);
  marker->sizeDelta = hi - lo + glm::vec2(2.f * focusPadding);
}
