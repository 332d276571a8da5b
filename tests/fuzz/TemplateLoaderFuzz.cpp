// Fuzz target: a template file (one object tree or an array of them), with the game's assets.
#include "FuzzSupport.h"
#include "platform/Templates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce(/*content=*/true);
  // Each input starts from an empty template library; the assets stay.
  eng::Templates::ResetForTests();
  fuzz::Run([&] { eng::Templates::LoadText(fuzz::Text(data, size), "fuzz/templates.json"); });
  return 0;
}
