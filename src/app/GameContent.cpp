// Finding and loading the game's content.
#include "app/GameContent.h"

#include <filesystem>
#include <vector>

#include "platform/DataAsset.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Templates.h"
#include "restaurant/RestaurantLevelCheck.h"

#ifndef RESTAURANT_SOURCE_DIR
#define RESTAURANT_SOURCE_DIR "."
#endif

std::string FindContentDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) {
    candidates.push_back(exe.parent_path() / "content");
    candidates.push_back(exe.parent_path().parent_path().parent_path() / "content");
  }
  candidates.push_back(fs::path(RESTAURANT_SOURCE_DIR) / "content");
  candidates.push_back(fs::current_path(ec) / "content");
  for (const fs::path& p : candidates)
    if (fs::is_directory(p / "scenes", ec)) return p.string();
  return (fs::path(RESTAURANT_SOURCE_DIR) / "content").string();
}

void LoadGameData(const std::string& content) {
  eng::Templates::QueueFolder(content + "/templates");
  eng::AssetLibrary::LoadFolder(content + "/assets");
  eng::Templates::BuildQueued();
  CheckRestaurantLevels();
}

void LoadScene(const std::string& path, eng::Scene& scene) {
  eng::Scene::SetActive(&scene);
  eng::SceneLoader::LoadFile(path, scene);
}
