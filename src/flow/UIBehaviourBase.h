// A UI panel on its own canvas that opens and closes with animator triggers, a fade, or both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flow/UIBehaviour.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Tween.h"

namespace eng {
class Animator;
class Canvas;
class CanvasGroup;
}  // namespace eng

// Shown while its canvas is enabled. It starts shown or hidden as enabledOnAwake says, and
// fully transparent when useFade is set, until the first Open. A fading panel hides at the
// end of its fade-out; one that only animates keeps its canvas and leaves hiding to the
// closing animation; a plain panel shows and hides at once.
//
// A new Open or Close ends the fade still running from the previous one (where it stands),
// so a fade-out cut short by an Open can no longer hide the reopened panel.
//
// A panel is open from Open (or creation with enabledOnAwake) until Close, fade-out
// included as closed; Live() lists the enabled panels, so the keyboard navigation and the
// avatar's controls find the open ones without walking the scene.
class UIBehaviourBase : public UIBehaviour {
 public:
  static void Describe(eng::TypeBuilder<UIBehaviourBase>& t);

  bool useAnim = false;               // open and close with animator triggers
  bool useFade = false;               // open and close with a fade of the canvas group
  float fadeSpeed = 0.2f;             // seconds of a fade
  eng::Ref<eng::Animator> anim;       // used only with useAnim
  std::string openTrigger = "Open";   // fired by Open
  std::string closeTrigger = "Close"; // fired by Close
  bool enabledOnAwake = false;        // whether the canvas is shown right after creation
  eng::Ref<eng::Canvas> canvas;            // on this object, found on creation
  eng::Ref<eng::CanvasGroup> canvasGroup;  // on this object, found on creation

  void Open() override;
  void Close() override;
  bool isOpen() const { return open_; }
  // The sorting order of its canvas: the higher of two open panels is in front.
  int order() const;

  // Every enabled panel of any scene, in no particular order.
  static const std::vector<UIBehaviourBase*>& Live();

  ~UIBehaviourBase() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Starts a fade of the canvas group's alpha to `to`; the previous fade ends where it is.
  eng::Tween Fade(float to);
  eng::Tween fade_;
  bool open_ = false;
  size_t liveIndex_ = SIZE_MAX;  // place in Live(), SIZE_MAX while not listed
};
