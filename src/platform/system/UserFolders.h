// Where the running game is installed and where each player's files live, as the system says.
#pragma once

#include <string>

namespace eng {

// The folder of the running executable, ending in '/', or "" when the system cannot tell.
std::string ExecutableFolder();

// The per-user folder for the game's own files, ending in '/' and made if missing: on Linux
// "$XDG_DATA_HOME/<app>/" or "$HOME/.local/share/<app>/", on other systems their own place
// for application data. "" when the system offers none.
std::string UserDataFolder(const std::string& app);

// The player's preference file: "prefs.json" in UserDataFolder("restaurant"). A file that
// only exists at LegacyPrefsPath() (where earlier versions kept it) is used where it is, so
// a player's progress is found and kept.
std::string PrefsPath();

// The choice PrefsPath makes: `platformFile` when it exists or when `legacyFile` does not;
// `legacyFile` when only it exists, or when `platformFile` is empty (the system offered no
// folder).
std::string ChoosePrefsPath(const std::string& platformFile, const std::string& legacyFile);

}  // namespace eng
