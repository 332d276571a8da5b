// Resolving clip tracks to object properties and writing sampled values into them.
#include "platform/animation/ClipTarget.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// Connects a clip track to the one property it animates. Resolve picks the object and a Kind once,
// and Get, Set and Blend then switch on that Kind without searching again. Every value travels as
// a vec4: vectors fill the leading components, while alpha and the active flag use x alone.
// IsValid guards each access, since the object or component may be gone by then.
ClipTarget ClipTarget::Resolve(GameObject& root, const ClipTrack& track) {
  ClipTarget t;
  t.property_ = track.property;
  GameObject* o = &root;
  // An empty path means the root itself.
  if (!track.path.empty()) {
    Transform* found = root.transform().Find(track.path);
    // The kind is still None here, which makes the returned target invalid.
    if (!found) return t;
    o = &found->gameObject();
  }
  t.object_ = o;
  switch (track.property) {
    case ClipProperty::Position:
      // The component is stored only for kinds that write to one; Transform and Object work
      // through object_ alone.
      if (auto* rect = o->GetComponent<RectTransform>()) {
        t.kind_ = Kind::RectTransform;
        t.component_ = rect;
        return t;
      }
      t.kind_ = Kind::Transform;
      break;
    case ClipProperty::Rotation:
    case ClipProperty::Scale: t.kind_ = Kind::Transform; break;
    case ClipProperty::Active: t.kind_ = Kind::Object; break;
    case ClipProperty::Alpha:
      if (auto* group = o->GetComponent<CanvasGroup>()) {
        t.kind_ = Kind::CanvasGroup;
        t.component_ = group;
        return t;
      }
      // Without a CanvasGroup, alpha uses the same search for a coloured component as Color does.
      [[fallthrough]];
    case ClipProperty::Color:
      // Only Color tries the MeshRenderer first. On an object with both an Image and a
      // MeshRenderer, Color goes to the renderer and Alpha to the Image.
      if (track.property == ClipProperty::Color) {
        if (auto* r = o->GetComponent<MeshRenderer>()) {
          t.kind_ = Kind::MeshRenderer;
          t.component_ = r;
          return t;
        }
      }
      if (auto* img = o->GetComponent<Image>()) {
        t.kind_ = Kind::Image;
        t.component_ = img;
      } else if (auto* label = o->GetComponent<TextLabel>()) {
        t.kind_ = Kind::TextLabel;
        t.component_ = label;
      } else if (auto* r = o->GetComponent<MeshRenderer>()) {
        t.kind_ = Kind::MeshRenderer;
        t.component_ = r;
      }
      break;
  }
  return t;
}

bool ClipTarget::IsValid() const {
  if (kind_ == Kind::None || !object_) return false;
  // Transform and Object kinds have no component to check; all the others also need theirs to be
  // alive.
  return kind_ == Kind::Transform || kind_ == Kind::Object || component_;
}

glm::vec4 ClipTarget::Get() const {
  if (!IsValid()) return glm::vec4(0.f);
  GameObject& o = *object_.Get();
  glm::vec4 colour(1.f);
  switch (kind_) {
    case Kind::Transform: {
      const Transform& tr = o.transform();
      if (property_ == ClipProperty::Position) return glm::vec4(tr.localPosition(), 0.f);
      if (property_ == ClipProperty::Rotation) return glm::vec4(tr.localEulerAngles(), 0.f);
      return glm::vec4(tr.localScale(), 0.f);
    }
    case Kind::Object: return glm::vec4(o.activeSelf() ? 1.f : 0.f, 0.f, 0.f, 0.f);
    case Kind::RectTransform: return glm::vec4(static_cast<RectTransform*>(component_.Get())->anchoredPosition, 0.f, 0.f);
    case Kind::CanvasGroup: return glm::vec4(static_cast<CanvasGroup*>(component_.Get())->alpha, 0.f, 0.f, 0.f);
    case Kind::MeshRenderer: colour = static_cast<MeshRenderer*>(component_.Get())->color; break;
    case Kind::Image: colour = static_cast<Image*>(component_.Get())->color; break;
    case Kind::TextLabel: colour = static_cast<TextLabel*>(component_.Get())->color; break;
    case Kind::None: break;
  }
  // Alpha moves into x, the place Set reads it from, so a value from Get can be blended and passed
  // straight back.
  return property_ == ClipProperty::Alpha ? glm::vec4(colour.a, 0.f, 0.f, 0.f) : colour;
}

void ClipTarget::Set(const glm::vec4& value) const {
  if (!IsValid()) return;
  GameObject& o = *object_.Get();
  // An alpha track keeps the current red, green and blue and replaces only the fourth component; a
  // colour track replaces all four.
  auto colour = [&](const glm::vec4& current) {
    if (property_ == ClipProperty::Alpha) return glm::vec4(glm::vec3(current), value.x);
    return value;
  };
  switch (kind_) {
    case Kind::Transform: {
      Transform& tr = o.transform();
      const glm::vec3 v(value);
      if (property_ == ClipProperty::Position) {
        // Position and scale are written only when they differ, so a clip holding a constant value
        // does not touch the transform each frame.
        if (v != tr.localPosition()) tr.SetLocalPosition(v);
      } else if (property_ == ClipProperty::Rotation) {
        tr.SetLocalEulerAngles(v);
      } else if (v != tr.localScale()) {
        tr.SetLocalScale(v);
      }
      return;
    }
    case Kind::Object: {
      // The sampled flag is a float: 0.5 and above means active. SetActive is called only on a
      // real change.
      const bool on = value.x >= 0.5f;
      if (on != o.activeSelf()) o.SetActive(on);
      return;
    }
    case Kind::RectTransform: static_cast<RectTransform*>(component_.Get())->anchoredPosition = glm::vec2(value); return;
    case Kind::CanvasGroup: static_cast<CanvasGroup*>(component_.Get())->SetAlpha(value.x); return;
    case Kind::MeshRenderer: {
      auto* r = static_cast<MeshRenderer*>(component_.Get());
      const glm::vec4 c = colour(r->color);
      // An equal colour is still written while the renderer has no material of its own, so the
      // first write always goes through SetColor.
      if (c != r->color || !r->hasOwnMaterial()) r->SetColor(c);
      return;
    }
    case Kind::Image: {
      auto* img = static_cast<Image*>(component_.Get());
      img->color = colour(img->color);
      return;
    }
    case Kind::TextLabel: {
      auto* label = static_cast<TextLabel*>(component_.Get());
      label->color = colour(label->color);
      return;
    }
    case Kind::None: return;
  }
}

// Full weight writes the value without reading the old one, and zero or less writes nothing. In
// between, the result starts from what the property holds now, so successive blends build on each
// other.
void ClipTarget::Blend(const glm::vec4& value, float weight) const {
  if (weight >= 1.f) {
    Set(value);
    return;
  }
  if (weight <= 0.f || !IsValid()) return;
  // A flag has no halfway state: below half weight it is left as it is.
  if (property_ == ClipProperty::Active) {
    if (weight >= 0.5f) Set(value);
    return;
  }
  const glm::vec4 current = Get();
  // With current 2, value 6 and weight 0.25 this writes 3.
  Set(current + (value - current) * weight);
}

}  // namespace eng
