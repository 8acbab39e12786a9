// A set of batch-line numbers, one bit a line: the lines played, for the
// largest tournament in half a megabyte.
#pragma once

#include <cstddef>
#include <vector>

namespace zentorio {

/// Lines 1 to `lines`, each in the set or not.
class LineSet {
 public:
  explicit LineSet(std::size_t lines = 0) : bits_(lines + 1, false) {}
  /// Puts `line` in the set; a line beyond the last is ignored.
  void add(std::size_t line) {
    if (line >= 1 && line < bits_.size() && !bits_[line]) {
      bits_[line] = true;
      ++count_;
    }
  }
  bool contains(std::size_t line) const { return line < bits_.size() && bits_[line]; }
  /// How many lines are in the set.
  std::size_t count() const { return count_; }
  /// The highest line number it can hold.
  std::size_t lines() const { return bits_.size() - 1; }

 private:
  std::vector<bool> bits_;
  std::size_t count_ = 0;
};

}  // namespace zentorio
