// Internal to the render module: linked shader programs kept between runs as the driver's
// program binaries, in one checked cache file, so a start loads them instead of compiling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::gl {

// Loading a kept binary skips the driver's shader compiler altogether, whose first use holds
// several megabytes for the rest of the process (a software rasteriser's built-in function
// library and compiler) and takes time. The file's key names this build and the driver
// (vendor, renderer, version), so another build or driver compiles again and rewrites it.
class ProgramCache {
 public:
  // Reads `path` for the current context. Keeps nothing for "", for a build without an
  // identity or a driver without program binaries (as WebGL).
  void Open(const std::string& path);
  // The program of exactly these sources from a kept binary, or 0 (none kept, or the driver
  // refused it: the caller compiles).
  uint32_t Load(std::string_view vertexSource, std::string_view fragmentSource);
  // Whether a program about to be linked should be made retrievable for Keep.
  bool Enabled() const { return enabled_; }
  // Keeps a freshly linked program's binary under its sources.
  void Keep(uint32_t program, std::string_view vertexSource, std::string_view fragmentSource);
  // Writes the file when a binary was kept since it was read. False (logged) when it cannot.
  bool Save();
  void Close();

  int LoadedCount() const { return loaded_; }  // programs this run took from the file
  int KeptCount() const { return kept_; }      // and compiled and kept

 private:
  struct Entry {
    uint64_t sources = 0;
    uint32_t format = 0;
    std::vector<uint8_t> binary;
  };
  Entry* Find(uint64_t sources);

  bool enabled_ = false;
  bool dirty_ = false;
  std::string path_;
  uint64_t key_ = 0;
  std::vector<Entry> entries_;
  int loaded_ = 0;
  int kept_ = 0;
};

// The cache BuildProgram consults, or null (the default): a renderer sets its own while it
// is up.
void SetProgramCache(ProgramCache* cache);
ProgramCache* CurrentProgramCache();

}  // namespace eng::gl
