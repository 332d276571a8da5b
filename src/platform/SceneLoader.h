// Loading a scene file into a scene.
#pragma once

#include <string>

#include "platform/TypeInfo.h"

namespace eng {

class Scene;

// A scene file: {"name": "...", "objects": [node, ...]}. Nodes are described in DataFile.h.
// On success every object exists and its hooks have run; on error a DataError is thrown and
// the scene is left empty (no half-loaded scene).
class SceneLoader {
 public:
  static void LoadFile(const std::string& path, Scene& scene);
  static void LoadText(const std::string& text, const std::string& file, Scene& scene);

 private:
  static void Build(const Json& j, const std::string& text, const std::string& file, Scene& scene);
};

}  // namespace eng
