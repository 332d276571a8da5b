// Fuzz target: a scene file, built against the game's own templates and assets.
#include "FuzzSupport.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce(/*content=*/true);
  // Hooks are held back: the target is the loader, not a frame of play.
  eng::Scene scene("fuzz", /*runsHooks=*/false);
  fuzz::Run([&] { eng::SceneLoader::LoadText(fuzz::Text(data, size), "fuzz/scene.json", scene); });
  scene.Clear();
  return 0;
}
