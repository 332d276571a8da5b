// Switching the live restaurant's arrivals and placing the avatar in it.
#include "restaurant/RestaurantSwitch.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "restaurant/RestaurantManager.h"

void RestaurantSwitch::Describe(eng::TypeBuilder<RestaurantSwitch>& t) {
  t.Field("avatarStart", &RestaurantSwitch::avatarStart)
      .Op("SetRestaurantEnabled", &RestaurantSwitch::SetRestaurantEnabled)
      .Op("PlaceAvatar", &RestaurantSwitch::PlaceAvatar);
}

void RestaurantSwitch::SetRestaurantEnabled(bool enabled) {
  if (RestaurantManager* manager = gameObject().scene().FindObjectOfType<RestaurantManager>(true))
    manager->SetEnabled(enabled);
}

void RestaurantSwitch::PlaceAvatar() {
  Player* avatar = gameObject().scene().FindObjectOfType<Player>(true);
  if (!avatar) return;
  // Plates of a restaurant that is gone (or going) leave the avatar's hands with it.
  while (eng::GameObject* plate = avatar->GrabFood()) gameObject().scene().Destroy(plate);
  avatar->transform().SetPosition(avatarStart);
  if (eng::Rigidbody* body = avatar->rb.Get()) {
    body->SetPosition(avatarStart);
    body->SetVelocity(glm::vec3(0.f));
  }
}
