// A folder for the running test alone, under the system's temporary folder: named by the
// prefix, the process and the test, so tests run side by side never share one.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

// The folder's path, removed first if an earlier run left it behind (not made: the test
// makes what it needs).
inline std::filesystem::path ScratchFolder(const std::string& prefix) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + "-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  return dir;
}
