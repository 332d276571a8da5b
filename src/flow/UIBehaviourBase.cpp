// A UI panel on its own canvas that opens and closes with animator triggers, a fade, or both.
#include "flow/UIBehaviourBase.h"

#include "platform/GameObject.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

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

void UIBehaviourBase::OnCreate() {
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
  if (!group) return {};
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
  if (useAnim)
    if (eng::Animator* a = anim.Get()) a->SetTrigger(closeTrigger);
  if (!useFade && !useAnim)
    if (eng::Canvas* c = canvas.Get()) c->SetEnabled(false);
}
