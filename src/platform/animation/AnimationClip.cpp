// Sampling keyframed tracks, clip lengths and the dispatch of clip events.
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace eng {

// Turns authored key values into a common four-number form, samples tracks over time and
// dispatches clip events. Reading records how many numbers were given, and Prepare uses that count
// to complete scales and colours. Prepare must run after loading and before sampling, because
// Sample does a binary search that relies on keys sorted by time. During playback the owner passes
// a time window to FireEvents, which hands matching events to Fire, where the operation is found
// by name through the registry.
void Codec<ClipValue>::Read(const Json& j, ClipValue& out, LoadContext& ctx, const std::string& path) {
  out.v = glm::vec4(0.f);
  out.components = 1;
  if (j.is_boolean()) {
    out.v.x = j.get<bool>() ? 1.f : 0.f;
  } else if (j.is_number()) {
    out.v.x = j.get<float>();
  } else if (j.is_string()) {
    if (!detail::ParseHexColor(j.get<std::string>(), out.v)) ctx.Fail(path, "expected " + Expected());
    out.components = 4;
  } else if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
    out.components = static_cast<int>(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) ctx.Fail(path + "/" + std::to_string(i), "expected a number, got " + JsonKindName(j[i]));
      out.v[static_cast<int>(i)] = j[i].get<float>();
    }
  } else {
    ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
  }
}

glm::vec4 ClipTrack::Sample(float seconds) const {
  if (keys.empty()) return glm::vec4(0.f);
  if (seconds <= keys.front().time) return keys.front().value.v;
  if (seconds >= keys.back().time) return keys.back().value.v;
  // The two checks above leave a time strictly inside the keyed span, so upper_bound finds a key
  // that has another before it. Of several keys at the same time, the last one becomes the left
  // key.
  auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float t, const ClipKey& k) { return t < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  if (interpolation == ClipInterpolation::Step || property == ClipProperty::Active) return a.value.v;
  const float span = b.time - a.time;
  float u = span > 0.f ? (seconds - a.time) / span : 1.f;
  // Smoothstep: a quarter of the way (u = 0.25) becomes 0.0625 * 2.5 = 0.15625.
  if (interpolation == ClipInterpolation::Smooth) u = u * u * (3.f - 2.f * u);
  return a.value.v + (b.value.v - a.value.v) * u;
}

void AnimationClip::Prepare() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  for (ClipTrack& t : tracks) {
    // The stable sort keeps authored order for keys with equal times, which decides which of them
    // Sample uses at a jump.
    std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
    // A uniform scale may be authored as one number.
    if (t.property == ClipProperty::Scale)
      for (ClipKey& k : t.keys)
        if (k.value.components == 1) k.value = {glm::vec4(glm::vec3(k.value.v.x), 0.f), 3};
    // A colour given as three numbers is opaque.
    if (t.property == ClipProperty::Color)
      for (ClipKey& k : t.keys)
        if (k.value.components == 3) k.value.v.w = 1.f;
  }
  std::stable_sort(events.begin(), events.end(), byTime);
  length_ = ComputeLength();
  prepared_ = true;
}

float AnimationClip::ComputeLength() const {
  float len = 0.f;
  for (const ClipTrack& t : tracks)
    for (const ClipKey& k : t.keys) len = std::max(len, k.time);
  for (const ClipEvent& e : events) len = std::max(len, e.time);
  return len;
}

void AnimationClip::FireEvents(float from, float to, GameObject& target) const {
  for (const ClipEvent& e : events) {
    const bool after = from < 0.f ? e.time >= 0.f : e.time > from;
    if (after && e.time <= to) e.Fire(target);
  }
}

void ClipEvent::Fire(GameObject& target) const {
  // "Animator.Play" splits at the last dot into type "Animator" and operation "Play"; without a
  // dot the type stays null and the warning below is logged.
  const size_t dot = function.rfind('.');
  const TypeInfo* type = dot == std::string::npos ? nullptr : Registry::Get().Find(function.substr(0, dot));
  const TypeInfo* owner = nullptr;
  const OpInfo* op = type ? type->FindOp(function.substr(dot + 1), &owner) : nullptr;
  if (!op) {
    Log::Warning("clip event on '" + target.GetName() + "': no operation \"" + function + "\"");
    return;
  }
  Object* self = nullptr;
  if (type->kind == TypeInfo::Kind::GameObject) {
    self = &target;
  } else {
    for (const auto& c : target.components()) {
      const TypeInfo* ct = Registry::Get().Of(*c);
      if (ct && ct->IsA(*type)) {
        self = c.get();
        break;
      }
    }
  }
  if (!self) {
    Log::Warning("clip event on '" + target.GetName() + "': no " + type->name + " to call " + function);
    return;
  }
  // The parameters are copied into all the number, flag and string slots, since the authored event
  // does not say which one the operation takes.
  ArgValue arg;
  arg.kind = ArgValue::Kind::Float;
  arg.f = floatParameter;
  arg.i = intParameter;
  arg.b = intParameter != 0;
  arg.s = stringParameter;
  // The operation may be declared by a base type, so the pointer is moved to that owner before the
  // call.
  if (void* p = type->Upcast(type->fromObject(self), *owner)) op->invoke(p, arg, nullptr, typeid(void));
}

}  // namespace eng
