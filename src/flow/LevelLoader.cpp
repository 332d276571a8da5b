// Loading level templates under the loader and moving the level counter.
#include "flow/LevelLoader.h"

#include "core/EventHandler.h"
#include "flow/DevOptions.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Templates.h"

namespace {
// Keeps one live copy of a level template in step with the bank's counter. A load destroys the
// instance of the last level, asks the bank for the current one and instantiates its template
// under this object; next, previous and jump move the counter first and then run that same load.
// Subscribing and unsubscribing build their handlers through the same two helpers, so both name
// the same object and method.
EventHandler NextLevelHandler(LevelLoader* loader) { return EventHandler::Bind(loader, &LevelLoader::NextLevel); }
// The cast picks the overload that takes an int, since LoadLevel also exists without parameters.
TypedHandler<int> LoadLevelHandler(LevelLoader* loader) {
  return TypedHandler<int>::Bind(loader, static_cast<void (LevelLoader::*)(int)>(&LevelLoader::LoadLevel));
}
}  // namespace

void LevelLoader::OnCreate() {
  if (LevelsBank* bank = levelsBank.Get()) bank->Init();
}

void LevelLoader::OnEnable() {
  DevOptions::Main().SubscribeNextLevel(NextLevelHandler(this));
  DevOptions::Main().SubscribeLoadLevel(LoadLevelHandler(this));
}

void LevelLoader::OnDisable() {
  DevOptions::Main().UnsubscribeNextLevel(NextLevelHandler(this));
  DevOptions::Main().UnsubscribeLoadLevel(LoadLevelHandler(this));
}

void LevelLoader::LoadLevel() {
  if (LevelData* last = lastLevelData.Get())
    if (Level* live = last->levelInstance.Get()) live->gameObject().scene().Destroy(&live->gameObject());
  LevelsBank* bank = levelsBank.Get();
  LevelData* level = bank ? bank->GetCurrentSubLevel() : nullptr;
  lastLevelData = level;
  if (!level) return;
  // On a replay this is the same asset as the last level, so the old handle may be dropped only
  // after the destroy above has used it. A level without a template then ends with no instance.
  level->levelInstance.Reset();
  if (const Level* prefab = level->levelPrefab.Get()) {
    eng::GameObject* copy = eng::Instantiate(prefab->gameObject(), &transform());
    level->levelInstance = copy ? copy->GetComponent<Level>() : nullptr;
  }
}

void LevelLoader::LoadLevel(int id) {
  if (LevelsBank* bank = levelsBank.Get()) bank->SetCurrentLevelID(id);
  LoadLevel();
}

void LevelLoader::IncrementLevelID() {
  if (LevelsBank* bank = levelsBank.Get()) bank->SetCurrentLevelID(bank->CurrentLevelID() + 1);
}

void LevelLoader::DecrementLevelID() {
  if (LevelsBank* bank = levelsBank.Get()) bank->SetCurrentLevelID(bank->CurrentLevelID() - 1);
}

void LevelLoader::NextLevel() {
  IncrementLevelID();
  LoadLevel();
}

void LevelLoader::PreviousLevel() {
  DecrementLevelID();
  LoadLevel();
}

void LevelLoader::SetLevel() { LoadLevel(levelID); }
