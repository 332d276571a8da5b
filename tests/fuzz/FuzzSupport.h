// What the fuzz targets share: the game's types and content loaded once, and the one rule
// they check — a bad input ends in a DataError (or a message for preferences), never in a
// crash, a hang, a sanitizer report or another exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/GameContent.h"
#include "platform/DataError.h"
#include "platform/Log.h"

namespace fuzz {

// Registers every type; with `content`, also loads the game's templates and assets so that
// inputs may refer to them as the real files do.
inline void SetUpOnce(bool content) {
  static bool done = false;
  if (done) return;
  done = true;
  eng::Log::SetQuiet(true);
  RegisterAllTypes();
  if (content) LoadGameData(FindContentDir());
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Runs one input through `load`: DataError is the expected outcome of a bad input; any other
// exception is a finding (aborts so that the fuzzer keeps the input). Log lines are captured
// and dropped, so that errors the loaders log neither flood the output nor pile up.
template <class F>
void Run(F&& load) {
  eng::Log::StartCapture();
  try {
    load();
  } catch (const eng::DataError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz: an exception other than DataError: %s\n", e.what());
    std::abort();
  }
  eng::Log::StopCapture();
  eng::Log::ResetForTests();
}

}  // namespace fuzz
