// A long array of small numbers kept in as few bytes as its largest value
// needs (1, 2 or 4 a number), so that the robots of millions of batch lines
// fit in a few bytes a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentorio {

/// Numbers from 0 up, appended one by one; the width grows as values do.
class PackedNumbers {
 public:
  void push_back(std::uint32_t value);
  std::uint32_t operator[](std::size_t index) const {
    const std::uint8_t* at = bytes_.data() + index * width_;
    switch (width_) {
      case 1:
        return at[0];
      case 2:
        return at[0] | std::uint32_t{at[1]} << 8;
      default:
        return at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
               std::uint32_t{at[3]} << 24;
    }
  }
  std::size_t size() const { return bytes_.size() / width_; }
  /// Gives back the memory beyond what the numbers take.
  void shrink_to_fit() { bytes_.shrink_to_fit(); }

 private:
  void widen(std::size_t width);

  std::vector<std::uint8_t> bytes_;
  std::size_t width_ = 1;
};

}  // namespace zentorio
