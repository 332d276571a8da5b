// The full interface of the JSON documents that data files parse into and `--stats` writes:
// for the code that builds or walks documents. Everything else names eng::Json through
// platform/TypeInfo.h, which does not pull the JSON library in.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/DataError.h"
#include "platform/TypeInfo.h"

namespace eng {

// Runs `read` (a reader of `file`'s parsed JSON), turning an error of the JSON library that
// escapes it into a DataError naming the file.
template <class F>
decltype(auto) ReadingFile(const std::string& file, F&& read) {
  try {
    return std::forward<F>(read)();
  } catch (const Json::exception& e) {
    throw DataError(file, "", std::string("unreadable value: ") + e.what());
  }
}

}  // namespace eng
