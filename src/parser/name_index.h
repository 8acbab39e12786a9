// Finding roster names in log lines fast. A log holds millions of score lines
// and a roster up to 100 names; a name can only be credited where it stands
// after a boundary (line start, blank, '.', '/', ':', '\'), so the index looks
// only there, and only where the first two bytes begin some name, and then
// compares the few names that begin with those two bytes, a word at a time.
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
  // A distinct name as two words and their masks, for names of up to 16 bytes.
  struct Slot {
    std::uint64_t word[2];
    std::uint64_t mask[2];
    std::uint32_t length;
    std::uint32_t number;  // the distinct name
  };
  struct Met {
    std::uint32_t name;    // the distinct name
    std::uint32_t offset;  // the first boundary where it stands
  };

  bool stands_at(const Slot& slot, std::size_t p, std::size_t size) const;
  void note(std::uint32_t number, std::size_t p);

  std::vector<std::string> names_;                     // distinct names
  std::vector<std::vector<std::uint32_t>> positions_;  // distinct name -> roster positions
  std::vector<Slot> slots_;  // names of two bytes or more, sorted by their first two
  std::vector<Slot> single_;  // names of one byte
  // byte -> 1 when it is a boundary, plus 2 when some name begins with it.
  std::array<std::uint8_t, 256> kind_{};
  // One bit for every pair of bytes that begins a name of two bytes or more,
  // so most false starts cost one look-up in a small table.
  std::vector<std::uint64_t> pairs_ = std::vector<std::uint64_t>(65536 / 64, 0);
  // pair -> where its names begin in slots_; they end where the next pair's begin.
  std::vector<std::uint16_t> bucket_;
  std::vector<std::uint32_t> bucket_start_;
  std::string padded_;  // the line and 16 zero bytes, for the word compares
  std::vector<std::uint32_t> seen_;  // distinct name -> the stamp of the line it was met in
  std::uint32_t stamp_ = 0;
  std::vector<Met> met_;
  std::vector<Hit> hits_;
};
