// Finding roster names in log lines fast. A log holds millions of score lines
// and a roster up to 100 names; a name can only be credited where it stands
// after a boundary (line start, blank, '.', '/', ':', '\'), so the index walks
// a trie of the names from those few places instead of trying every name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parser/robot_tally.h"

/// Whether `c` may stand right before a credited name.
bool is_name_boundary(char c);

/// The roster's names, indexed for the score-line rule.
class NameIndex {
 public:
  /// A roster position whose name qualifies in a line.
  struct Hit {
    std::uint32_t position;  ///< 0-based roster position
    std::uint32_t offset;    ///< where the name first occurs in the line
  };

  /// An index of the names of `roster`, in roster order.
  explicit NameIndex(const std::vector<RobotTally>& roster);

  /// The first `limit` roster positions, in roster order, whose name's first
  /// occurrence in `line` stands at the line start or after a boundary.
  /// Valid until the next call.
  std::span<const Hit> qualified(std::string_view line, std::size_t limit);

 private:
  std::uint32_t step(std::uint32_t state, char c) const {
    return next_[state * width_ + column_[static_cast<unsigned char>(c)]];
  }

  std::array<std::uint16_t, 256> column_{};  // byte -> its trie column; 0 for bytes in no name
  std::uint32_t width_ = 1;
  std::vector<std::uint32_t> next_;      // state * width_ + column -> state; 0 for none
  std::vector<std::uint32_t> terminal_;  // state -> the distinct name ending there, or NONE
  std::vector<std::string> names_;       // distinct names
  std::vector<std::vector<std::uint32_t>> positions_;  // distinct name -> roster positions
  std::vector<std::uint32_t> seen_;  // distinct name -> the stamp of the line it was met in
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> met_;  // distinct names met at a boundary in this line
  std::vector<Hit> hits_;
};
