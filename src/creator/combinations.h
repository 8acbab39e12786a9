// The combinations of a tournament: every set of robots_per_match robot
// positions, each set in ascending order and the sets in lexicographic order,
// as nested ascending loops would give them.
#pragma once

#include <cstdint>

#include "creator/creator_session.h"

namespace zentorio {

/// Calls `visit` with each combination of `robots_per_match` (1 to 4) of the
/// positions 1 to `robot_count`, in lexicographic order; none when there are
/// fewer robots than a match needs.
template <typename Visit>
void for_each_combination(int robot_count, int robots_per_match, Visit&& visit) {
  if (robots_per_match < 1 || robots_per_match > robot_count) {
    return;
  }
  const int last = robots_per_match - 1;
  Combination robots{};
  for (int i = 0; i <= last; ++i) {
    robots[i] = static_cast<std::uint8_t>(i + 1);
  }
  for (;;) {
    visit(static_cast<const Combination&>(robots));
    // The rightmost position that can still move up, then the ones after it
    // restart right behind it.
    int i = last;
    while (i >= 0 && robots[i] == robot_count - last + i) {
      --i;
    }
    if (i < 0) {
      return;
    }
    ++robots[i];
    for (int j = i + 1; j <= last; ++j) {
      robots[j] = static_cast<std::uint8_t>(robots[j - 1] + 1);
    }
  }
}

}  // namespace zentorio
