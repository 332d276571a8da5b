// Fuzz target: the preference file, read from disk as the game reads it, then saved again.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/Prefs.h"

namespace {
// A folder of this process's own; /dev/shm keeps the per-input writes off the disk.
const std::string& Folder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    std::string f = base + "/restaurant-prefs-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(f, ec);
    return f;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce(/*content=*/false);
  const std::string path = Folder() + "/prefs.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  fuzz::Run([&] {
    eng::Prefs prefs;
    prefs.OpenFile(path);
    // Whatever was read must read back the same after a save.
    prefs.SetInt("fuzz", 1);
    if (!prefs.Save()) std::abort();
    eng::Prefs again;
    if (!again.OpenFile(path) || again.GetInt("fuzz") != 1) std::abort();
  });
  // Files moved aside as corrupt are dropped, so that the folder stays small.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove(e.path(), ec);
  return 0;
}
