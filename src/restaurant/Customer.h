// One pooled guest: walks to its seat, sits, eats, walks back to its spawn point and frees itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/EnumInfo.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace eng {
class Animator;
class HumanoidRig;
class NavMeshAgent;
}  // namespace eng
class Table;

// Where a customer is heading. The numeric values are part of the data.
enum class directionName : int {
  CHAIR = 0,
  SPAWN = 1,
};

// Data names "CHAIR" and "SPAWN" (defined in Customer.cpp).
template <>
const std::vector<std::pair<std::string, directionName>>& eng::EnumInfo<directionName>::Values();

// Pooled (inactive) -> walking to its seat -> seated, waiting -> eating -> getting up (1.2 s)
// -> walking out -> pooled again when it comes within 2 of its spawn point. Its seat stays
// taken until 2 s after GoOut. A customer whose scene object is inactive is free in the pool.
class Customer : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Customer>& t);

  directionName theDirection = directionName::CHAIR;
  eng::Ref<eng::NavMeshAgent> myAgent;
  eng::Ref<eng::Animator> animator;       // float "Velocity"; triggers "sit", "eat", "up"
  float animVelocityFactor = 3.f;         // agent speed is divided by this for the animation
  float targetAnimVelocityMagSmoothed = 0.f;
  float targetAnimVelocityMag = 0.f;
  eng::Ref<eng::HumanoidRig> renderer;    // the body that takes a colour of the palette
  std::vector<glm::vec4> colors;          // palette of body colours
  eng::Ref<Table> myTable;                // the table it was sent to
  eng::Ref<eng::Transform> myChair;       // its seat (carries a TableSlot)
  float snapRange = 0.5f;                 // arrival distance: 0.5 to the seat, 2 to the spawn point
  eng::Ref<eng::Transform> myTransformOrigin;  // the spawn point it came from and returns to

  // Stores the spawn point and moves the customer there at once.
  void SetOrigin(eng::Transform* origin);
  // Heads for the seat: direction CHAIR, agent on, destination the seat's position.
  void SetChairTransform(eng::Transform* chair);
  // Slides onto the seat, plays "sit" and tells the table.
  void Sit();
  // Plays "eat".
  void ServedByPlayer();
  // Gets up and walks back to the spawn point; the seat is freed 2 s later.
  void GoOut();

  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  eng::Routine ResetSlotDelay();
  eng::Routine GoOutC();
  void ReleaseSlot();
  bool slotReleasePending_ = false;
};
