// Entry point of the restaurant executable: parse the command line, run, report.
#include <cstdio>
#include <exception>

#include "app/App.h"
#include "app/CommandLine.h"

// Turns one run of the process into an exit status: 2 for arguments the parser refuses, 0 after
// printing help or version, RunApp's own status otherwise, and 1 when a standard exception escapes
// it.
int main(int argc, char** argv) {
  std::string error;
  const std::optional<CommandLine> options = ParseCommandLine(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "restaurant: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(VersionText(), stdout);
    return 0;
  }
  try {
    return RunApp(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "restaurant: %s\n", e.what());
    return 1;
  }
}
