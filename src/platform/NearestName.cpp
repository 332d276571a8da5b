// Edit distance and the hint that goes with an unknown name.
#include "platform/NearestName.h"

#include <algorithm>
#include <cctype>

namespace eng {

int EditDistance(const std::string& a, const std::string& b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  // Three rows of the table: two back for transpositions, the last one and the current one.
  const size_t n = b.size();
  std::vector<int> older(n + 1), last(n + 1), row(n + 1);
  for (size_t j = 0; j <= n; ++j) last[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= n; ++j) {
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        row[j] = std::min(row[j], older[j - 2] + 1);
    }
    std::swap(older, last);
    std::swap(last, row);
  }
  return last[n];
}

std::string NearestName(const std::string& word, const std::vector<std::string>& candidates) {
  // One edit for every three letters, at least one and at most three.
  const int allowed = std::clamp(static_cast<int>(word.size()) / 3, 1, 3);
  std::string best;
  int bestDistance = allowed + 1;
  for (const std::string& c : candidates) {
    const int d = EditDistance(word, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

std::string NameHint(const std::string& word, const std::vector<std::string>& candidates) {
  if (candidates.empty()) return " (there are none)";
  std::string hint;
  if (const std::string near = NearestName(word, candidates); !near.empty()) hint = " (did you mean \"" + near + "\"?)";
  hint += "; expected one of: ";
  for (size_t i = 0; i < candidates.size(); ++i) hint += (i ? ", " : "") + candidates[i];
  return hint;
}

}  // namespace eng
