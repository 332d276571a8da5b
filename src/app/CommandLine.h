// The command line of the restaurant executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
  std::string scene;        // empty: the default scene
  std::string prefs;        // empty: the per-user preference file
  bool fresh = false;       // start from an empty in-memory store
  bool headless = false;
  long long frames = -1;    // -1: no frame limit
  double seconds = -1;      // -1: no time limit (game seconds)
  double dt = 1.0 / 60.0;   // fixed frame time of headless runs
  uint64_t seed = 1;
  bool seedGiven = false;
  bool autoplay = false;
  bool dev = false;
  std::string input;        // scripted input file
  std::string stats;        // "-" for standard output
  std::string screenshot;
  int width = 540;
  int height = 960;
  std::string quality;      // "low", "medium", "high" or "auto" for this run; empty: the saved choice
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad argument returns nullopt and sets `error`. An option's value follows
// it as the next argument or after "=" (--seed 7, --seed=7).
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();
// "restaurant VERSION", one line.
const char* VersionText();
