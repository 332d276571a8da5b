// The error raised while loading a data file: it names the file, the JSON path and what
// was expected. Raised only while loading, never during play.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& jsonPath, const std::string& what, int line = 0)
      : std::runtime_error(Format(file, jsonPath, what, line)), file_(file), path_(jsonPath) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }

 private:
  static std::string Format(const std::string& file, const std::string& path, const std::string& what, int line) {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ": at " + (path.empty() ? std::string("/") : path) + ": " + what;
    return s;
  }
  std::string file_;
  std::string path_;
};

}  // namespace eng
