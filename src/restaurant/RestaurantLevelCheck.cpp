// Checking that each restaurant level carries its own managers.
#include "restaurant/RestaurantLevelCheck.h"

#include <string>
#include <vector>

#include "flow/LevelData.h"
#include "platform/DataAsset.h"
#include "platform/DataError.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/Transform.h"
#include "restaurant/FoodCounter.h"
#include "restaurant/FoodPool.h"
#include "restaurant/RestaurantCompletion.h"
#include "restaurant/RestaurantManager.h"

namespace {

// The JSON path of an object inside its template, as the file nests it.
std::string PathInTemplate(const eng::GameObject& object) {
  // The walk goes from the object up to the root, so each step is put in front of the path. For
  // the third child of the root's first child it builds "/children/2" and then
  // "/children/0/children/2".
  std::string path;
  for (const eng::Transform* t = &object.transform(); t->parent(); t = t->parent()) {
    const auto& siblings = t->parent()->children();
    // Siblings are compared by pointer, so two with the same name still get different paths.
    size_t index = 0;
    while (index < siblings.size() && siblings[index] != t) ++index;
    path = "/children/" + std::to_string(index) + path;
  }
  return path.empty() ? "/" : path;
}

// One kind of manager and what was found of it; `second` stays null unless there are at least two.
struct Part {
  const char* name;
  int count = 0;
  const eng::GameObject* second = nullptr;
};

template <class T>
void Count(const eng::GameObject& root, Part& part) {
  std::vector<T*> found;
  root.GetComponentsInChildren<T>(found, true);
  part.count = static_cast<int>(found.size());
  part.second = found.size() > 1 ? &found[1]->gameObject() : nullptr;
}

void CheckLevel(const LevelData& level) {
  const Level* prefab = level.levelPrefab.Get();
  if (!prefab) return;
  const eng::GameObject& root = prefab->gameObject();
  // The order matters twice: the Count calls below address these entries by index, and the first
  // faulty entry is the one reported.
  Part parts[] = {{"RestaurantManager"}, {"FoodCounter"}, {"FoodPool"}, {"RestaurantCompletion"}};
  Count<RestaurantManager>(root, parts[0]);
  Count<FoodCounter>(root, parts[1]);
  Count<FoodPool>(root, parts[2]);
  Count<RestaurantCompletion>(root, parts[3]);
  // All four counts must be in before this is decided. A template holding just a FoodCounter is
  // already a restaurant, and is then refused for its missing RestaurantManager.
  bool restaurant = false;
  for (const Part& p : parts) restaurant = restaurant || p.count > 0;
  if (!restaurant) return;
  const std::string file = eng::Templates::FileOf(root.GetName());
  // The first fault throws and ends the whole check. With two FoodCounters and no FoodPool, the
  // second counter is reported and the missing pool is not.
  for (const Part& p : parts) {
    if (p.count == 0)
      throw eng::DataError(file, "/", "the restaurant of level \"" + level.GetName() + "\" has no " + p.name +
                                          " (a restaurant level brings its own)");
    if (p.second)
      throw eng::DataError(file, PathInTemplate(*p.second),
                           "a second " + std::string(p.name) + " in the restaurant of level \"" + level.GetName() +
                               "\" (expected exactly one)");
  }
}

}  // namespace

void CheckRestaurantLevels() {
  for (const std::unique_ptr<eng::DataAsset>& asset : eng::AssetLibrary::All())
    if (const auto* level = dynamic_cast<const LevelData*>(asset.get())) CheckLevel(*level);
}
