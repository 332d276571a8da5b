// The UI event system: pointer hits on UI graphics and the press, release, click, enter,
// exit, drag and scroll notifications they cause.
#pragma once

#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiLayout.h"

namespace eng {

class GameObject;
class Scene;

// Add it to the engine after the InputSystem. Each frame (OnInput) it lays out the active
// scene's UI, then, for every touch (the mouse stands in for touch 0, see Input):
//   press    -> at the point where the finger came down (Touch::pressPosition): enter on
//               the objects newly under it, then press on the hit element (bubbling); the
//               object that took it (or the first click handler up the chain) holds the
//               press; initialize-potential-drag on the first drag handler up the chain,
//               which will receive this press's drags; a move fed in the same frame is
//               then handled as below, so the first frame of a flick already drags;
//   move     -> exit / enter as the element under the pointer changes;
//             a drag begins once the pointer is dragThreshold pixels from where it went
//             down (right away when a potential-drag handler cleared useDragThreshold);
//             if the drag goes to another object than the press (a button inside a scroll
//             view), the pressed object gets its release without a click and an exit, and
//             enter/exit pause until the pointer comes up;
//   release  -> release on the pressed object, click if the pointer is still over it,
//               end-drag, and exit on everything the pointer was over.
// A canceled touch releases without a click. A mouse without its left button down is not
// a pointer (no enter or exit); its wheel notches scroll the first scroll handler up from
// the element under it.
//
// Keyboard and gamepad presses (KeysPress, KeysRelease) reach the same handlers as a tap:
// press, then release and click, as pointer kKeysPointerId at the centre of the element.
class UiEventSystem : public EngineSystem {
 public:
  UiEventSystem();
  ~UiEventSystem() override;
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;

  // The most recently created event system that still exists, or null.
  static UiEventSystem* Current();

  // Pixels a pointer must travel from its press before a drag begins.
  float dragThreshold = 10.f;

  // Whether the finger (the mouse is 0) is over a UI element: a touch that is down, or
  // with no touch the mouse. Reflects this frame's input once OnInput has run.
  bool IsPointerOverGameObject(int pointerId = 0) const;

  // The layout of this frame (the renderer runs it again just before drawing).
  UiLayout& layout() { return layout_; }

  // The pointer id that key presses carry.
  static constexpr int kKeysPointerId = -2;
  // Presses `target` the way a finger landing on it does: press on it or the first press
  // handler up its parents; that object (or the first click handler up the chain) holds
  // the key press. A key press still held is first released without a click. Null, or an
  // inactive object, presses nothing.
  void KeysPress(GameObject* target);
  // Ends the key press: release on the object that holds it, then, with `click` and that
  // object still active, its click. Nothing when no key press is held.
  void KeysRelease(bool click = true);
  // The object holding the key press, or null.
  GameObject* keysPressed() const { return keysPress_.Get(); }

  SystemOrder order() const override { return SystemOrder::InputEvents; }
  void OnInput() override;
  void OnSceneUnload() override;
  // Runs the layout and the dispatch for a scene (OnInput does it for the active scene).
  void Process(Scene& scene);

 private:
  struct Pointer {
    int id = 0;
    bool active = false;  // a press is in progress
    bool seen = false;    // its touch was processed this frame
    bool overUi = false;
    PointerEventData data;
    Ref<GameObject> enter;
    Ref<GameObject> press;
    Ref<GameObject> rawPress;
    Ref<GameObject> drag;
    Ref<GameObject> lastPress;  // for click counts
    std::vector<Ref<GameObject>> hovered;
  };

  Pointer& PointerFor(int id);
  void ProcessPress(Pointer& p, GameObject* target, bool pressed, bool released, bool canceled);
  void ProcessMove(Pointer& p, GameObject* target);
  void ProcessDrag(Pointer& p);
  void UpdateHover(Pointer& p, GameObject* target);
  void Sync(Pointer& p) const;
  void Release(Pointer& p, GameObject* target, bool canceled);

  UiLayout layout_;
  std::vector<Pointer> pointers_;
  bool mouseOverUi_ = false;
  PointerEventData keys_;
  Ref<GameObject> keysPress_;
};

}  // namespace eng
