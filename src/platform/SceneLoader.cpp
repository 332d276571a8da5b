// Scene files: building every object, resolving references, then running hooks.
#include "platform/SceneLoader.h"

#include <set>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/LoadContext.h"
#include "platform/NearestName.h"
#include "platform/Scene.h"

namespace eng {

void SceneLoader::LoadFile(const std::string& path, Scene& scene) { LoadText(ReadTextFile(path), path, scene); }

void SceneLoader::LoadText(const std::string& text, const std::string& file, Scene& scene) {
  const Json j = ParseJsonText(text, file);
  ReadingFile(file, [&] { Build(j, text, file, scene); });
}

// Checks the top-level shape, then builds in two stages: the whole object tree first, references
// and hooks afterwards. Each failure carries the JSON path of the culprit, such as
// "/objects/2/name" for the third root.
void SceneLoader::Build(const Json& j, const std::string& text, const std::string& file, Scene& scene) {
  LoadContext ctx(file, &text);
  if (!j.is_object()) ctx.Fail("", "expected a scene object with \"objects\"");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects")
      ctx.Fail("/" + it.key(), "unknown key \"" + it.key() + "\"" + NameHint(it.key(), {"name", "objects"}));
  // "name" may be left out, but "objects" must be present; an empty array passes and builds no
  // roots.
  if (!j.contains("objects") || !j["objects"].is_array()) ctx.Fail("/objects", "expected an array of objects");
  ctx.SetScope(&scene, nullptr);
  std::vector<GameObject*> roots;
  try {
    const Json& objects = j["objects"];
    // Paths name objects from the roots, so two roots of one name would make one unreachable.
    std::set<std::string> rootNames;
    for (size_t i = 0; i < objects.size(); ++i) {
      const std::string path = "/objects/" + std::to_string(i);
      roots.push_back(BuildObjectNode(objects[i], scene, nullptr, ctx, path));
      if (!rootNames.insert(roots.back()->GetName()).second)
        ctx.Fail(path + "/name", "another root object is already named \"" + roots.back()->GetName() + "\"");
    }
    // Waits until every root exists, so an object may refer to one that comes later in the array.
    ctx.RunDeferred();
  } catch (...) {
    // Whatever was thrown, the roots built so far are dropped before the error travels on, so the
    // caller never sees part of a scene.
    scene.Clear();
    throw;
  }
  scene.FinishBuild(roots);
}

}  // namespace eng
