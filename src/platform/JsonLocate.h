// Finding where a value sits in the text of a JSON document, so that errors found after
// parsing can name a line as syntax errors do.
#pragma once

#include <string_view>

namespace eng {

// The line (from 1) of `text` where the value at `jsonPath` starts. `text` is JSON with
// comments allowed that has already parsed; `jsonPath` is "/key/index/..." with keys as
// written (unescaped). When a step of the path is missing, the line of the deepest value found
// on the way; 0 for the empty path or when not even the first step is found.
int JsonPathLine(std::string_view text, std::string_view jsonPath);

}  // namespace eng
