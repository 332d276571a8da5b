// Fuzz target: an input script (--input FILE).
#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce(/*content=*/false);
  fuzz::Run([&] { (void)eng::InputScript::LoadText(fuzz::Text(data, size), "fuzz/input.json"); });
  return 0;
}
