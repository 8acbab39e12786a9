/*
 * Cuts a search pattern after its last slash and, separately, tests one name against a wildcard
 * pattern in a single loop without recursion.
 */
#include "text/name_pattern.h"

#include "text/ascii.h"

namespace zentorio {

SplitPattern split_pattern(std::string_view pattern) {
  const auto slash = pattern.rfind('/');
  if (slash == std::string_view::npos) {
    return {"", std::string(pattern)};
  }
  return {std::string(pattern.substr(0, slash + 1)), std::string(pattern.substr(slash + 1))};
}

bool matches_name_pattern(std::string_view pattern, std::string_view name) {
  if (name == "." || name == "..") {
    return false;
  }
  // Greedy matching with one backtrack point, the last "*" seen.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    // Tested before the literal case, so a "*" in the name cannot use up the pattern's wildcard.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || lower_letter(pattern[p]) == lower_letter(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last "*" takes one more character and the rest is tried again: in "*.r" against
      // "a.b.r" it grows to "a.b".
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace zentorio
