// Finding roster names in log lines fast. A log holds millions of score lines
// and a roster up to 100 names; a name can only be credited where it stands
// after a boundary (line start, blank, '.', '/', ':', '\'), so the index looks
// only there. At such a place a bit table of the pairs of bytes that begin
// names turns most places down; otherwise the first 8, 4, 2 or 1 bytes are
// looked up in a small hash table, one for each length of key, and only the
// names with that key are compared, a word at a time. It gives exactly what
// the plain score-line rule of the tests (tests/reference) gives; they hold it
// to that.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parser/robot_tally.h"
#include "parser/score_line.h"

namespace zentorio {

/// The roster's names, indexed for the score-line rule.
class NameIndex {
 public:
  /// A roster position whose name qualifies in a line.
  using Hit = NameHit;

  /// An index of the names of `roster`, in roster order.
  explicit NameIndex(const std::vector<RobotTally>& roster);

  /// The first `limit` roster positions, in roster order, whose name stands
  /// in `line` at its start or after a boundary, each with the first such
  /// place. Valid until the next call.
  std::span<const Hit> qualified(std::string_view line, std::size_t limit);

 private:
  // A distinct name as two words and their masks (its first 16 bytes).
  struct Slot {
    std::uint64_t word[2];
    std::uint64_t mask[2];
    std::uint32_t length;
    std::uint32_t number;  // the distinct name
  };
  // The names whose key is their first `key_bytes` bytes.
  struct Level {
    std::size_t key_bytes = 0;
    std::uint64_t key_mask = 0;
    std::vector<std::uint64_t> filter;  // one bit a 16-bit hash of a key
    std::vector<std::uint64_t> keys;    // open addressing: a key ...
    std::vector<std::uint32_t> begin;   // ... and its names in slots_
    std::vector<std::uint32_t> end;
  };
  struct Met {
    const Slot* slot;
    std::uint32_t offset;  // the first boundary where the name stands
  };

  void build_levels();
  /// Puts `line` into padded_ with at least 32 zero bytes after it.
  void copy_padded(std::string_view line);
  bool stands_at(const Slot& slot, std::size_t p, std::size_t size) const;
  void note(const Slot& slot, std::size_t p);
  /// Calls `visit` with every offset of the padded line that follows a
  /// boundary (or is the line's start) and may begin a name.
  template <typename Visit>
  void for_each_start(std::size_t size, Visit visit) const;

  std::vector<std::string> names_;                     // distinct names
  std::vector<std::vector<std::uint32_t>> positions_;  // distinct name -> roster positions
  std::vector<Slot> slots_;                            // by level, then by key
  std::vector<Level> levels_;                          // longest key first
  // One bit for every pair of bytes that may begin a name (the byte after a
  // line's end reads as 0, so a one-byte name sets every pair of its byte).
  std::vector<std::uint64_t> pairs_ = std::vector<std::uint64_t>(65536 / 64, 0);
  bool starts_with_boundary_ = false;  // some name begins with a boundary byte
  std::uint8_t lowest_start_ = 255;    // the lowest byte that begins a name
  std::uint8_t highest_start_ = 0;     // the highest byte that begins a name
  std::vector<char> padded_;           // the line and zero bytes after it, for word loads
  std::vector<std::uint32_t> seen_;    // distinct name -> the stamp of the line it was met in
  std::uint32_t stamp_ = 0;
  std::vector<Met> met_;
  std::vector<Hit> hits_;
};

}  // namespace zentorio
