// What a score line credits, as the log reading and the plain score-line rule
// both read it: a roster name counts where it stands at the line's start or
// right after one of a few boundary bytes, and a line credits at most two robots.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace zentorio {

/// The bytes a credited name may stand right after (or at the line's start).
inline constexpr std::array<char, 5> NAME_BOUNDARIES = {' ', '.', '/', ':', '\\'};

/// The most robots one score line credits.
inline constexpr std::size_t CREDITS_PER_LINE = 2;

/// Whether `c` may stand right before a credited name.
constexpr bool is_name_boundary(char c) {
  return std::find(NAME_BOUNDARIES.begin(), NAME_BOUNDARIES.end(), c) != NAME_BOUNDARIES.end();
}

/// A roster robot credited in a score line.
struct NameHit {
  std::uint32_t position;  ///< 0-based roster position
  std::uint32_t offset;    ///< where its name first stands after a boundary
};

}  // namespace zentorio
