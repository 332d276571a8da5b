// Registers the physics components, their authored fields and operations.
#include "platform/physics/PhysicsTypes.h"

#include "platform/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace eng {

// Ties the physics components to the data registry: two EnumInfo tables pair authored names with
// enum values, and RegisterPhysicsTypes then declares each component's fields through member
// pointers. A Range call belongs to the Field just before it in the chain. The Collider base is
// registered ahead of the four shapes that refer to it through Base.
template <>
const std::vector<std::pair<std::string, BodyType>>& EnumInfo<BodyType>::Values() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, BodyType>> v{
      {"Static", BodyType::Static}, {"Kinematic", BodyType::Kinematic}, {"Dynamic", BodyType::Dynamic}};
  return v;
}

template <>
const std::vector<std::pair<std::string, CapsuleDirection>>& EnumInfo<CapsuleDirection>::Values() {
  static const std::vector<std::pair<std::string, CapsuleDirection>> v{
      {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
  return v;
}

namespace {
// Collider sizes and offsets stay modest so that scaled shapes keep finite float extents.
constexpr double kSizeLimit = 10000.0;
}  // namespace

void RegisterPhysicsTypes(Registry& r) {
  // The lower mass limit is 1e-3 rather than 0 because PhysicsWorld asserts that a body's mass is
  // above zero; drag may be 0, which its damping checks accept.
  r.Component<Rigidbody>("Rigidbody")
      .Field("bodyType", &Rigidbody::bodyType)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("mass", &Rigidbody::mass)
      .Range(1e-3, 1e6)
      .Field("drag", &Rigidbody::drag)
      .Range(0, 1e6)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Range(0, 1e6)
      .Field("freezeRotation", &Rigidbody::freezeRotation);
  // Authored events switch a collider with "Collider.SetEnabled" (any of the shapes).
  r.Component<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Op("SetEnabled", static_cast<void (Collider::*)(bool)>(&Component::SetEnabled));
  // The size range reaches below zero, unlike the radius and height ranges of the round shapes, so
  // code that turns size into half extents must cope with negative and zero values.
  r.Component<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Field("size", &BoxCollider::size)
      .Range(-kSizeLimit, kSizeLimit)
      .Field("center", &BoxCollider::center)
      .Range(-kSizeLimit, kSizeLimit);
  r.Component<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius)
      .Range(0, kSizeLimit)
      .Field("center", &SphereCollider::center)
      .Range(-kSizeLimit, kSizeLimit);
  r.Component<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Range(0, kSizeLimit)
      .Field("height", &CapsuleCollider::height)
      .Range(0, kSizeLimit)
      .Field("center", &CapsuleCollider::center)
      .Range(-kSizeLimit, kSizeLimit)
      .Field("direction", &CapsuleCollider::direction);
  // A plane has no size field, only a center.
  r.Component<PlaneCollider>("PlaneCollider")
      .Base<Collider>()
      .Field("center", &PlaneCollider::center)
      .Range(-kSizeLimit, kSizeLimit);
}

}  // namespace eng
