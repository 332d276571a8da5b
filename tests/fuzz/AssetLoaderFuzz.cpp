// Fuzz target: a data-asset file, read with the game's asset types and templates.
#include "FuzzSupport.h"
#include "platform/DataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce(/*content=*/true);
  // Each input starts from an empty asset library (the templates stay), so names never clash.
  eng::AssetLibrary::ResetForTests();
  fuzz::Run([&] { eng::AssetLibrary::LoadText(fuzz::Text(data, size), "fuzz/assets.json"); });
  return 0;
}
