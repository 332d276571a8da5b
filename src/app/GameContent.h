// Finding and loading the game's content: templates, assets and a scene.
#pragma once

#include <string>

namespace eng {
class Scene;
}

// The content folder: beside the executable, in an installed tree (<prefix>/bin/restaurant
// reads <prefix>/share/restaurant/content), two levels up (build/<preset>/), or the source
// tree the executable was built from, then the working folder's.
std::string FindContentDir();
// The same search from a given folder of the executable ("" when unknown).
std::string FindContentDirFrom(const std::string& executableFolder);

// Queues the templates of `content`, loads its assets (building templates they name on
// demand), builds the other templates, then checks that every restaurant level brings its
// own managers. Throws eng::DataError naming the file and field.
void LoadGameData(const std::string& content);

// Makes `scene` the active scene and loads the scene file into it. Throws eng::DataError.
void LoadScene(const std::string& path, eng::Scene& scene);
