// Helping with a misspelt name in a data file: the closest valid name and the list of all.
#pragma once

#include <string>
#include <vector>

namespace eng {

// Edits (insertions, deletions, substitutions, swaps of neighbours) between `a` and `b`,
// letter case ignored.
int EditDistance(const std::string& a, const std::string& b);
// The candidate closest to `word` when it is close enough to be a likely misspelling
// (a few edits, fewer for short words); "" otherwise. Ties go to the earlier candidate.
std::string NearestName(const std::string& word, const std::vector<std::string>& candidates);
// The tail of an "unknown name" message: ` (did you mean "x"?); expected one of: a, b, c`, or
// without the question when no candidate is close; ` (there are none)` for an empty list.
std::string NameHint(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace eng
