// Finding and loading the game's content.
#include "app/GameContent.h"

#include <filesystem>
#include <vector>

#include "platform/DataAsset.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Templates.h"
#include "platform/system/UserFolders.h"
#include "restaurant/RestaurantLevelCheck.h"

#ifndef RESTAURANT_SOURCE_DIR
// Locates the content folder by trying a list of places in order, and loads templates, assets and
// scenes in the order they depend on each other. Templates are queued before the assets that may
// name them, and levels are checked once both are in.
#define RESTAURANT_SOURCE_DIR "."
#endif

std::string FindContentDirFrom(const std::string& executableFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> candidates;
  if (!executableFolder.empty()) {
    const fs::path exe = fs::path(executableFolder).lexically_normal();
    // "/opt/game/bin/" has an empty filename, so parent_path only drops the slash; otherwise the
    // parent steps below would climb one level too few.
    const fs::path dir = exe.has_filename() ? exe : exe.parent_path();  // without the last '/'
    candidates.push_back(dir / "content");                               // beside the program
    candidates.push_back(dir.parent_path() / "share" / "restaurant" / "content");  // installed
    candidates.push_back(dir.parent_path().parent_path() / "content");  // build/<preset>/
  }
  candidates.push_back(fs::path(RESTAURANT_SOURCE_DIR) / "content");
  candidates.push_back(fs::current_path(ec) / "content");
  // The first candidate with a "scenes" folder wins; passing ec makes an unreadable path count as
  // a miss instead of throwing.
  for (const fs::path& p : candidates)
    if (fs::is_directory(p / "scenes", ec)) return p.string();
  // A path comes back even when no candidate matched, so a result does not prove the folder
  // exists.
  return (fs::path(RESTAURANT_SOURCE_DIR) / "content").string();
}

std::string FindContentDir() { return FindContentDirFrom(eng::ExecutableFolder()); }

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
