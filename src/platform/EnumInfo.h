// The names that data files use for the values of an enumeration.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

// Specialise Values() for each enumeration that appears in an authored field; data may
// give a name or a number.
template <class E>
struct EnumInfo {
  static const std::vector<std::pair<std::string, E>>& Values();
};

}  // namespace eng
