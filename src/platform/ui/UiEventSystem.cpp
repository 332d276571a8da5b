// UiEventSystem: per-pointer press, hover and drag state and the dispatch to handlers.
#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventHandlers.h"

namespace eng {
namespace {

// Turns touches, the mouse wheel and key presses into handler calls on scene objects. Process runs
// the layout, takes the touches through press, hover, drag and release, ends pointers whose touch
// has vanished, and handles the wheel last. A Pointer record remembers between frames what was
// pressed, hovered and chosen for dragging, and Sync copies those references into the event data
// for the handlers. A press climbs from the hit element to the first ancestor that handles it,
// while the later release and drag calls go to the objects remembered at the press. Key presses
// keep a record of their own but share the dispatch.
UiEventSystem* g_current = nullptr;
constexpr double kMultiClickSeconds = 0.3;

GameObject* ParentOf(const GameObject* o) {
  const Transform* p = o->transform().parent();
  return p ? &p->gameObject() : nullptr;
}

template <class H>
bool HasHandler(const GameObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object from `o` up its parents with an enabled handler of H.
template <class H>
GameObject* FindHandler(GameObject* o) {
  for (; o; o = ParentOf(o))
    if (o->activeInHierarchy() && HasHandler<H>(*o)) return o;
  return nullptr;
}

// Calls `fn` on every enabled H of `o`; true when there was one.
template <class H>
bool Execute(GameObject* o, PointerEventData& d, void (H::*fn)(PointerEventData&)) {
  if (!o || !o->activeInHierarchy()) return false;
  bool any = false;
  const auto& comps = o->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      (h->*fn)(d);
      any = true;
    }
  }
  return any;
}

// The search stops at the first object with a handler, and that object is returned so the caller
// can send it the matching release later.
template <class H>
GameObject* ExecuteHierarchy(GameObject* o, PointerEventData& d, void (H::*fn)(PointerEventData&)) {
  GameObject* handler = FindHandler<H>(o);
  if (handler) Execute<H>(handler, d, fn);
  return handler;
}

// Returns the nearest object on both parent chains, which may be a or b itself, or null when they
// share none.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentOf(x))
    for (GameObject* y = b; y; y = ParentOf(y))
      if (x == y) return x;
  return nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem() {
  pointers_.reserve(10);
  g_current = this;
}

UiEventSystem::~UiEventSystem() {
  // Destroying an older system must not clear a newer one that has since become current.
  if (g_current == this) g_current = nullptr;
}

UiEventSystem* UiEventSystem::Current() { return g_current; }

bool UiEventSystem::IsPointerOverGameObject(int pointerId) const {
  // A touch released this frame is still marked seen, so it answers here too; the mouse result is
  // the fallback for id 0.
  for (const Pointer& p : pointers_)
    if (p.seen && p.id == pointerId) return p.overUi;
  return pointerId == 0 && mouseOverUi_;
}

void UiEventSystem::OnInput() {
  if (Scene* scene = Scene::Active()) Process(*scene);
}

// State is dropped without exit or release calls. A finger still down is then unknown to Process
// and stays ignored until its next Began.
void UiEventSystem::OnSceneUnload() {
  keysPress_ = nullptr;
  for (Pointer& p : pointers_) {
    p.active = false;
    p.seen = false;
    p.hovered.clear();
  }
  mouseOverUi_ = false;
}

UiEventSystem::Pointer& UiEventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.active && p.id == id) return p;
  Pointer* slot = nullptr;
  // A slot released this frame is still marked seen and is passed over, so its overUi answer
  // survives until the next frame.
  for (Pointer& p : pointers_)
    if (!p.active && !p.seen) {
      slot = &p;
      break;
    }
  if (!slot) slot = &pointers_.emplace_back();
  slot->hovered.clear();
  std::vector<Ref<GameObject>> keep = std::move(slot->hovered);
  *slot = Pointer{};
  slot->hovered = std::move(keep);
  slot->id = id;
  slot->active = true;
  return *slot;
}

void UiEventSystem::Process(Scene& scene) {
  layout_.Run(scene);
  for (Pointer& p : pointers_) p.seen = false;

  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    const bool pressed = t.phase == TouchPhase::Began;
    const bool canceled = t.phase == TouchPhase::Canceled;
    const bool released = canceled || t.phase == TouchPhase::Ended;
    bool known = false;
    for (const Pointer& p : pointers_) known = known || (p.active && p.id == t.fingerId);
    if (!known && !pressed) continue;  // a touch that began before this system saw it

    Pointer& p = PointerFor(t.fingerId);
    p.seen = true;
    PointerEventData& d = p.data;
    d.pointerId = t.fingerId;
    d.button = PointerButton::Left;
    d.scrollDelta = glm::vec2(0.f);
    if (pressed) {
      // The press lands where the finger came down; a move in the same frame follows it.
      const UiDrawItem* downHit = layout_.Raycast(t.pressPosition);
      GameObject* downTarget = downHit && downHit->interactable ? downHit->object : nullptr;
      d.position = t.pressPosition;
      d.delta = glm::vec2(0.f);
      d.pointerCurrentRaycast = downTarget;
      ProcessPress(p, downTarget, true, false, false);
    }
    const UiDrawItem* hit = layout_.Raycast(t.position);
    // A hit on an element that is not interactable still counts as over the UI, but target stays
    // null and no handler is called for it.
    p.overUi = hit != nullptr;
    GameObject* target = hit && hit->interactable ? hit->object : nullptr;
    d.position = t.position;
    d.delta = t.deltaPosition;
    d.pointerCurrentRaycast = target;

    if (released) {
      ProcessPress(p, target, false, true, canceled);
    } else {
      ProcessMove(p, target);
      ProcessDrag(p);
    }
  }
  // Pointers whose touch vanished without an end (input reset) end now, without a click.
  for (Pointer& p : pointers_)
    if (p.active && !p.seen) Release(p, nullptr, true);

  const UiDrawItem* mouseHit = layout_.Raycast(Input::mousePosition());
  mouseOverUi_ = mouseHit != nullptr;
  const glm::vec2 wheel = Input::mouseScrollDelta();
  if (wheel != glm::vec2(0.f) && mouseHit && mouseHit->interactable) {
    // The wheel uses event data of its own, so scrolling leaves the press and drag state of
    // pointer 0 alone.
    PointerEventData d;
    d.pointerId = 0;
    d.position = Input::mousePosition();
    d.scrollDelta = wheel;
    d.pointerCurrentRaycast = mouseHit->object;
    ExecuteHierarchy<IScrollHandler>(mouseHit->object, d, &IScrollHandler::OnScroll);
  }
}

void UiEventSystem::KeysPress(GameObject* target) {
  KeysRelease(false);
  if (!target || !target->activeInHierarchy()) return;
  PointerEventData& d = keys_;
  d = PointerEventData{};
  d.pointerId = kKeysPointerId;
  if (const RectTransform* rect = target->GetComponent<RectTransform>())
    d.position = rect->LocalToScreenPoint(rect->rect().center());
  d.pressPosition = d.position;
  d.pointerCurrentRaycast = d.pointerEnter = d.rawPointerPress = target;
  d.eligibleForClick = true;
  d.clickCount = 1;
  d.clickTime = Time::unscaledTime();
  GameObject* taken = ExecuteHierarchy<IPointerDownHandler>(target, d, &IPointerDownHandler::OnPointerDown);
  // An object with a click handler but no press handler can still hold the press and be clicked on
  // release.
  if (!taken) taken = FindHandler<IPointerClickHandler>(target);
  keysPress_ = taken;
  d.pointerPress = taken;
}

void UiEventSystem::KeysRelease(bool click) {
  GameObject* pressed = keysPress_.Get();
  // Cleared before the handlers run, so a handler that calls KeysRelease finds nothing held and
  // cannot release twice.
  keysPress_ = nullptr;
  if (!pressed) return;
  PointerEventData& d = keys_;
  d.pointerPress = pressed;
  Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);
  if (click && d.eligibleForClick) Execute<IPointerClickHandler>(pressed, d, &IPointerClickHandler::OnPointerClick);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
}

// Must run after a reference in the Pointer changes and before the next dispatch. It also
// overwrites whatever a handler put in these four fields.
void UiEventSystem::Sync(Pointer& p) const {
  p.data.pointerEnter = p.enter.Get();
  p.data.pointerPress = p.press.Get();
  p.data.rawPointerPress = p.rawPress.Get();
  p.data.pointerDrag = p.drag.Get();
}

void UiEventSystem::ProcessPress(Pointer& p, GameObject* target, bool pressed, bool released, bool canceled) {
  PointerEventData& d = p.data;
  if (pressed) {
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    UpdateHover(p, target);

    Sync(p);
    GameObject* taken = ExecuteHierarchy<IPointerDownHandler>(target, d, &IPointerDownHandler::OnPointerDown);
    if (!taken) taken = FindHandler<IPointerClickHandler>(target);
    const double now = Time::unscaledTime();
    d.clickCount = (taken && taken == p.lastPress.Get() && now - d.clickTime < kMultiClickSeconds) ? d.clickCount + 1 : 1;
    d.clickTime = now;
    p.press = taken;
    p.lastPress = taken;
    p.rawPress = target;
    // Looked up separately from the press, so a button inside a scroll view can hold the press
    // while the view receives the drags.
    p.drag = FindHandler<IDragHandler>(target);
    Sync(p);
    if (GameObject* drag = p.drag.Get())
      Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
  if (released) Release(p, target, canceled);
}

void UiEventSystem::Release(Pointer& p, GameObject* target, bool canceled) {
  PointerEventData& d = p.data;
  Sync(p);
  GameObject* pressedObject = p.press.Get();
  Execute<IPointerUpHandler>(pressedObject, d, &IPointerUpHandler::OnPointerUp);
  // The click handler is searched for again from the element now under the pointer, so letting go
  // over a child of the pressed button still clicks it.
  if (!canceled && d.eligibleForClick && pressedObject && pressedObject == FindHandler<IPointerClickHandler>(target))
    Execute<IPointerClickHandler>(pressedObject, d, &IPointerClickHandler::OnPointerClick);
  d.eligibleForClick = false;
  p.press = nullptr;
  p.rawPress = nullptr;
  Sync(p);
  // The press is already cleared here, so end-drag handlers see no pressed object. A drag that did
  // not pass the threshold gets no end call.
  if (GameObject* drag = p.drag.Get(); drag && d.dragging) Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  p.drag = nullptr;
  UpdateHover(p, nullptr);
  p.active = false;
}

void UiEventSystem::ProcessMove(Pointer& p, GameObject* target) {
  if (!p.data.dragging) UpdateHover(p, target);
}

void UiEventSystem::ProcessDrag(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* drag = p.drag.Get();
  if (!drag || d.delta == glm::vec2(0.f)) return;
  if (!d.dragging) {
    const glm::vec2 moved = d.position - d.pressPosition;
    // Squared lengths are compared: with a threshold of 10, a move of (6, 8) gives 100 and begins
    // the drag, while (6, 7) gives 85 and waits.
    if (d.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
    Sync(p);
    Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // Afterwards press is null and enter is the drag object, so later frames skip this block. When
  // the pressed object is itself the one dragged, it keeps the press and can still be clicked.
  if (GameObject* pressedObject = p.press.Get(); pressedObject != drag && (pressedObject || p.enter.Get() != drag)) {
    // The drag takes the pointer from the pressed object.
    Sync(p);
    Execute<IPointerUpHandler>(pressedObject, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    p.press = nullptr;
    p.rawPress = nullptr;
    UpdateHover(p, drag);
  }
  Sync(p);
  Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

void UiEventSystem::UpdateHover(Pointer& p, GameObject* target) {
  PointerEventData& d = p.data;
  GameObject* old = p.enter.Get();
  if (!target || !old) {
    for (size_t i = 0; i < p.hovered.size(); ++i) {
      Sync(p);
      Execute<IPointerExitHandler>(p.hovered[i].Get(), d, &IPointerExitHandler::OnPointerExit);
    }
    p.hovered.clear();
    if (!target) {
      p.enter = nullptr;
      Sync(p);
      return;
    }
  }
  if (old == target) return;
  // Shared ancestors stay hovered: moving from a child C to its sibling D exits C and enters D,
  // with no calls on their parent. When the target is an ancestor of the old element, nothing is
  // entered.
  GameObject* common = old ? CommonRoot(old, target) : nullptr;
  if (old) {
    for (GameObject* o = old; o && o != common; o = ParentOf(o)) {
      Sync(p);
      Execute<IPointerExitHandler>(o, d, &IPointerExitHandler::OnPointerExit);
      p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(o)), p.hovered.end());
    }
  }
  // Set between the two loops, so exit handlers still see the old element in pointerEnter and
  // enter handlers see the new one.
  p.enter = target;
  for (GameObject* o = target; o && o != common; o = ParentOf(o)) {
    Sync(p);
    Execute<IPointerEnterHandler>(o, d, &IPointerEnterHandler::OnPointerEnter);
    p.hovered.push_back(o);
  }
  Sync(p);
}

}  // namespace eng
