// Runs the restaurant executable for whole-program tests: its exit status, its output and
// the statistics it printed, plus a fixture with a scratch folder for input files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Json.h"

struct GameRun {
  int status = -1;
  std::string out;       // standard output and error together
  eng::Json stats;       // the first JSON object of the output (the --stats - document), if any
};

// Skips the rest of a test that starts the executable where there is none to start: the tests
// built for node (the browser build) have no process of the game beside them.
#if defined(__EMSCRIPTEN__)
#define SKIP_WITHOUT_EXECUTABLE() GTEST_SKIP() << "native-only: starts the restaurant executable"
#else
#define SKIP_WITHOUT_EXECUTABLE() static_cast<void>(0)
#endif

// Runs `restaurant ARGS` (behind `launcher`, as "xvfb-run -a", when one is given) and waits for it.
inline GameRun RunGame(const std::string& args, const std::string& launcher = "") {
  GameRun r;
  const std::string cmd = (launcher.empty() ? "" : launcher + " ") + RESTAURANT_BINARY + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  const size_t brace = r.out.find('{');
  if (brace != std::string::npos) r.stats = eng::Json::parse(r.out.substr(brace), nullptr, false);
  return r;
}

// A test with its own scratch folder, removed afterwards.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_EXECUTABLE();
    dir_ = std::filesystem::temp_directory_path() /
           ("restaurant-run-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  std::filesystem::path dir_;
};
