// A dining table: its seats, the order of a full party, serving, the meal and the payout.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/ParticleEmitter.h"
#include "restaurant/Customer.h"
#include "catalog/FoodPlateData.h"
#include "restaurant/TableSlot.h"

class BoomBillet;

// Free (every seat free) -> Filling (every seat assigned, customers walking in) -> Waiting for
// serve (all seated, order posted) -> Eating -> Releasing (customers left, seats freed 2 s
// after each one got up) -> Free. Only a Free table is offered to new customers.
// platePoints holds one entry per seat: serving needs one plate per seat and puts one plate
// on every plate point.
class Table : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Table>& t);

  // Serving distance: the avatar must be strictly closer than this.
  static constexpr float kServeDistance = 3.5f;

  eng::Ref<BoomBillet> myBoomBillet;               // the bank-note burst that pays out
  std::vector<eng::Ref<TableSlot>> mySlots;        // the seats, in seat-index order
  eng::Ref<eng::Image> foodIconIMG;                // the order bubble's dish icon
  eng::Ref<eng::ClipPlayer> foodIconAnimation;     // "foodIconDisplay", "foodIconHide"
  std::vector<eng::Ref<eng::Transform>> platePoints;  // where served plates go, one per seat
  std::vector<eng::Ref<eng::GameObject>> foodVisuals; // plates on the table now
  std::vector<eng::Ref<eng::ParticleEmitter>> confetti;  // played when a meal ends
  std::vector<eng::Ref<eng::ParticleEmitter>> eatFX;     // played when the table is served
  int slotCount = 0;                               // length of mySlots, set on creation
  int slotBusy = 0;                                // customers seated now
  std::vector<eng::Ref<Customer>> customersIn;     // seated customers, in the order they sat
  bool isNotReadyForEat = true;                    // until the table is complete and has ordered
  eng::Ref<FoodPlateData> customerWantedFood;      // the current party's dish; kept until the next order
  bool waitingForServe = false;                    // from the order until served

  // At least one seat and every seat free.
  bool IsSlotAvailable() const;
  // Marks that seat taken and returns it (null for an index out of range).
  TableSlot* GetSlotAtIndex(int index);
  // A customer has sat down; the last one of the party makes the table order.
  void CustomerSit(Customer* cusSit);
  // The order: draws a dish, shows it in the bubble and posts it on the order board.
  void CustomerAreNowWaiting();
  // The avatar serves: the order is withdrawn, the customers eat, the plates go on the table.
  void Serving();
  // Moves one plate per plate point from the avatar's stack onto the table.
  void DisplayFood();
  // Shrinks the plates on the table and returns them to the pool.
  void DeleteFood();

  // The meal (a timed routine of the table, started by Serving): waits the eating time,
  // sends the customers out, pays and clears the table.
  eng::Routine EatThenOutDelay();

  void OnCreate() override;
  void OnFrame() override;
};
