// A UI panel on its own canvas that opens and closes with animator triggers, a fade, or both.
#include "flow/UIBehaviourBase.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

// Drives a panel's canvas, canvas group and animator from Open and Close, as useFade and useAnim
// select. OnCreate finds the parts and sets their starting state, and both methods then share one
// fade handle, so there is at most one fade at a time. Separately, OnEnable and OnDisable keep a
// shared list of enabled panels in which each panel remembers its own index, so leaving needs no
// search.
void UIBehaviourBase::Describe(eng::TypeBuilder<UIBehaviourBase>& t) {
  t.Base<UIBehaviour>()
      .Field("useAnim", &UIBehaviourBase::useAnim)
      .Field("useFade", &UIBehaviourBase::useFade)
      .Field("fadeSpeed", &UIBehaviourBase::fadeSpeed)
      .Field("anim", &UIBehaviourBase::anim)
      .Field("openTrigger", &UIBehaviourBase::openTrigger)
      .Field("closeTrigger", &UIBehaviourBase::closeTrigger)
      .Field("enabledOnAwake", &UIBehaviourBase::enabledOnAwake);
}

namespace {

// A static inside a function is built on first use, so the list exists whenever the first panel
// asks for it.
std::vector<UIBehaviourBase*>& LiveList() {
  static std::vector<UIBehaviourBase*> list;
  return list;
}

}  // namespace

const std::vector<UIBehaviourBase*>& UIBehaviourBase::Live() { return LiveList(); }

// Takes a panel that is still listed out of the list, which would otherwise keep a pointer to a
// destroyed object. After an ordinary OnDisable this does nothing.
UIBehaviourBase::~UIBehaviourBase() { UIBehaviourBase::OnDisable(); }

void UIBehaviourBase::OnEnable() {
  // A second enable in a row must not list the panel twice.
  if (liveIndex_ != SIZE_MAX) return;
  liveIndex_ = LiveList().size();
  LiveList().push_back(this);
}

void UIBehaviourBase::OnDisable() {
  if (liveIndex_ == SIZE_MAX) return;
  std::vector<UIBehaviourBase*>& list = LiveList();
  // The last panel fills the gap: when A leaves [A, B, C], C takes index 0 and the list becomes
  // [C, B]. If the leaving panel is itself the last, it is written over itself, which is why its
  // index is reset only at the end.
  UIBehaviourBase* last = list.back();
  list[liveIndex_] = last;
  last->liveIndex_ = liveIndex_;
  list.pop_back();
  liveIndex_ = SIZE_MAX;
}

int UIBehaviourBase::order() const {
  const eng::Canvas* c = canvas.Get();
  return c ? c->sortingOrder : 0;
}

void UIBehaviourBase::OnCreate() {
  open_ = enabledOnAwake;
  canvasGroup = gameObject().GetComponent<eng::CanvasGroup>();
  canvas = gameObject().GetComponent<eng::Canvas>();
  if (eng::Canvas* c = canvas.Get()) c->SetEnabled(enabledOnAwake);
  if (useAnim)
    if (eng::Animator* a = anim.Get()) a->SetEnabled(false);
  if (useFade)
    if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0.f);
}

eng::Tween UIBehaviourBase::Fade(float to) {
  fade_.Kill();
  eng::CanvasGroup* group = canvasGroup.Get();
  // An empty tween tells Close that no fade will run, so it has to hide the canvas itself.
  if (!group) return {};
  // The callbacks hold a reference rather than the raw pointer, so they can test it on each call.
  eng::Ref<eng::CanvasGroup> ref = group;
  fade_ = eng::Tweens::Float([ref] { return ref ? ref->alpha : 0.f; },
                             [ref](float a) {
                               if (ref) ref->SetAlpha(a);
                             },
                             to, fadeSpeed)
              .SetTarget(*group);
  return fade_;
}

void UIBehaviourBase::Open() {
  open_ = true;
  if (eng::Canvas* c = canvas.Get()) c->SetEnabled(true);
  if (useFade) Fade(1.f);
  if (useAnim) {
    if (eng::Animator* a = anim.Get()) {
      a->SetEnabled(true);
      a->Rebind();
      a->SetTrigger(openTrigger);
    }
  }
}

void UIBehaviourBase::Close() {
  open_ = false;
  if (useFade) {
    eng::Ref<eng::Canvas> c = canvas;
    eng::Tween t = Fade(0.f);
    if (t.IsActive()) {
      t.OnComplete([c] {
        if (c) c->SetEnabled(false);
      });
    } else if (eng::Canvas* now = canvas.Get()) {
      now->SetEnabled(false);  // no canvas group to fade: hide at once
    }
  }
  // With both flags set the fade decides when the canvas goes off, after 0.2 s by default, even if
  // the closing animation is longer.
  if (useAnim)
    if (eng::Animator* a = anim.Get()) a->SetTrigger(closeTrigger);
  if (!useFade && !useAnim)
    if (eng::Canvas* c = canvas.Get()) c->SetEnabled(false);
}
