// What the page and its tests read of a running game: progress, the avatar, and where the
// things a player walks to stand on the screen.
#include "app/PageState.h"

#include <vector>

#include "economy/Billet.h"
#include "guidance/OnboardManager.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/RunStats.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/UiScreen.h"
#include "player/Player.h"
#include "restaurant/FoodPickerSlot.h"
#include "catalog/FoodPlateData.h"
#include "restaurant/Table.h"

namespace {

// A floor point as the page sees it: "at", [x, y] fractions of the picture from its top left,
// and "world", its [x, z] on the floor. False behind the camera.
bool Place(const glm::vec3& world, eng::Json& place) {
  glm::vec3 screen;
  const glm::vec2 size = eng::UiScreenSize();
  if (!eng::UiWorldToScreenPoint(world, screen) || screen.z <= 0.f || size.x <= 0.f || size.y <= 0.f) return false;
  place = {{"at", {screen.x / size.x, 1.f - screen.y / size.y}}, {"world", {world.x, world.z}}};
  return true;
}

}  // namespace

eng::Json PageState(long long frames) {
  eng::Json state;
  state["frames"] = frames;
  eng::Scene* scene = eng::Scene::Active();
  if (!scene) return state;
  eng::RunStats::Contribute(state);

  eng::Json view = eng::Json::object();
  eng::Json place;
  const OnboardManager* onboarding = scene->FindObjectOfType<OnboardManager>(true);
  view["onboarding"] = onboarding && (onboarding->isInTuto1 || onboarding->isInTuto2);
  if (const Player* player = scene->FindObjectOfType<Player>(true)) {
    const glm::vec3 p = player->transform().position();
    state["avatar"] = {p.x, p.y, p.z};
    view["plates"] = player->currentFoodInHandCount;
    if (Place(p, place)) view["avatar"] = place["at"];
  }

  eng::Json pads = eng::Json::object();
  std::vector<FoodPickerSlot*> slots;
  scene->FindObjectsOfType<FoodPickerSlot>(slots);
  for (const FoodPickerSlot* pad : slots)
    if (const FoodPlateData* dish = pad->myData.Get(); dish && pad->isActiveAndEnabled())
      if (Place(pad->transform().position(), place)) pads[dish->GetName()] = place;
  view["pads"] = pads;

  eng::Json tables = eng::Json::array();
  std::vector<Table*> found;
  scene->FindObjectsOfType<Table>(found);
  for (const Table* table : found) {
    if (!table->isActiveAndEnabled() || !Place(table->transform().position(), place)) continue;
    place["waiting"] = table->waitingForServe;
    place["seated"] = table->slotBusy;
    if (const FoodPlateData* dish = table->customerWantedFood.Get()) place["dish"] = dish->GetName();
    tables.push_back(place);
  }
  view["tables"] = tables;

  eng::Json notes = eng::Json::array();
  std::vector<Billet*> billets;
  scene->FindObjectsOfType<Billet>(billets);
  for (const Billet* note : billets)
    if (note->isKeepable && note->isActiveAndEnabled() && Place(note->transform().position(), place))
      notes.push_back(place);
  view["notes"] = notes;

  state["view"] = view;
  return state;
}
