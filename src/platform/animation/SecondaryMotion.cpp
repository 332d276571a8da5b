// The springs of the secondary-motion component.
#include "platform/animation/SecondaryMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace eng {
namespace {
// Runs a damped spring for each captured bone in world space and writes the result back as a
// position and a lean. Capture records the local rest poses once; after that each step works out
// the rest point from the parent's current transform, so parent motion is what stretches the
// spring. Simulate cuts the frame into short substeps to keep the integration steady.
constexpr float kSubstep = 1.f / 120.f;
constexpr int kMaxSubsteps = 40;
}  // namespace

void SecondaryMotion::Describe(TypeBuilder<SecondaryMotion>& t) {
  t.Field("bones", &SecondaryMotion::bones)
      .Field("stiffness", &SecondaryMotion::stiffness)
      .Field("damping", &SecondaryMotion::damping)
      .Field("maxDistance", &SecondaryMotion::maxDistance)
      .Field("tilt", &SecondaryMotion::tilt);
}

void SecondaryMotion::Capture() {
  // OnCreate and OnEnable both call this; the flag keeps the first rest pose, so a bone already
  // displaced is never recorded as at rest.
  if (captured_) return;
  captured_ = true;
  state_.clear();
  auto add = [&](Transform& t) {
    Bone b;
    b.transform = &t;
    b.restPosition = t.localPosition();
    b.restRotation = t.localRotation();
    b.position = t.position();
    state_.push_back(b);
  };
  if (bones.empty()) {
    add(transform());
  } else {
    // Empty references are skipped, so an index into state_, as Lag takes, can be lower than the
    // one in bones.
    for (const Ref<Transform>& r : bones)
      if (Transform* t = r.Get()) add(*t);
  }
}

glm::vec3 SecondaryMotion::RestWorld(const Bone& b) const {
  const Transform* parent = b.transform.Get() ? b.transform->parent() : nullptr;
  return parent ? parent->TransformPoint(b.restPosition) : b.restPosition;
}

glm::vec3 SecondaryMotion::Lag(int bone) const {
  if (bone < 0 || bone >= static_cast<int>(state_.size())) return glm::vec3(0.f);
  const Bone& b = state_[static_cast<size_t>(bone)];
  return b.transform.Get() ? b.transform->position() - RestWorld(b) : glm::vec3(0.f);
}

void SecondaryMotion::OnEnable() {
  Capture();
  for (Bone& b : state_) {
    b.position = RestWorld(b);
    b.velocity = glm::vec3(0.f);
  }
}

void SecondaryMotion::OnDisable() {
  for (Bone& b : state_)
    if (Transform* t = b.transform.Get()) {
      t->SetLocalPosition(b.restPosition);
      t->SetLocalRotation(b.restRotation);
      b.velocity = glm::vec3(0.f);
    }
}

void SecondaryMotion::OnLateFrame() { Simulate(Time::deltaTime()); }

void SecondaryMotion::Simulate(float dt) {
  if (!(dt > 0.f)) return;
  // A dt of 0.02 s gives ceil(2.4) = 3 substeps. Above 40 / 120 s the count stays at 40 and h
  // grows instead.
  const int steps = std::min(kMaxSubsteps, static_cast<int>(std::ceil(dt / kSubstep)));
  const float h = dt / static_cast<float>(steps);
  for (Bone& b : state_) {
    Transform* t = b.transform.Get();
    if (!t) continue;
    // Read once per bone, so a parent that is itself a bone should come earlier in the list to
    // have moved already.
    const glm::vec3 rest = RestWorld(b);
    for (int i = 0; i < steps; ++i) {
      const glm::vec3 accel = stiffness * (rest - b.position) - damping * b.velocity;
      b.velocity += accel * h;
      // Uses the velocity just updated; this semi-implicit order holds a spring's energy far
      // better than stepping the position first.
      b.position += b.velocity * h;
    }
    glm::vec3 lag = b.position - rest;
    const float len = glm::length(lag);
    if (len > maxDistance && len > 0.f) {
      lag *= maxDistance / len;
      b.position = rest + lag;
    }
    t->SetPosition(b.position);
    const Transform* parent = t->parent();
    // The lean is a local rotation, so the lag is turned into the parent's axes. Dropping y leaves
    // vertical lag without any lean.
    glm::vec3 local = parent ? glm::inverse(parent->rotation()) * lag : lag;
    local.y = 0.f;
    const float sideways = glm::length(local);
    if (tilt != 0.f && sideways > 1e-6f) {
      // Up crossed with the lag direction tips +y toward the lag: lag along +x gives axis -z. With
      // tilt 150, a sideways lag of 0.1 leans 15 degrees.
      const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), local / sideways));
      t->SetLocalRotation(glm::angleAxis(glm::radians(tilt * sideways), axis) * b.restRotation);
    } else {
      t->SetLocalRotation(b.restRotation);
    }
  }
}

}  // namespace eng
