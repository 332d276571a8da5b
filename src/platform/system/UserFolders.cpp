// The executable's and the player's folders from SDL, and the choice of the preference file.
#include "platform/system/UserFolders.h"

#include <SDL.h>

#include <filesystem>

#include "platform/Prefs.h"

namespace eng {

namespace {

// Takes ownership of a path SDL allocated; "" for none.
std::string TakeSdlPath(char* path) {
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string ExecutableFolder() { return TakeSdlPath(SDL_GetBasePath()); }

std::string UserDataFolder(const std::string& app) {
  // No organisation folder: the game's files sit directly under the user's data folder.
  return TakeSdlPath(SDL_GetPrefPath("", app.c_str()));
}

std::string ChoosePrefsPath(const std::string& platformFile, const std::string& legacyFile) {
  if (platformFile.empty()) return legacyFile;
  return IsFile(platformFile) || !IsFile(legacyFile) ? platformFile : legacyFile;
}

std::string PrefsPath() {
  const std::string folder = UserDataFolder("restaurant");
  return ChoosePrefsPath(folder.empty() ? std::string() : folder + "prefs.json", LegacyPrefsPath());
}

}  // namespace eng
