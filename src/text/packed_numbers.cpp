/*
 * Keeps all numbers at one shared width, low byte first, and rewrites the whole array when a value
 * needs more.
 */
#include "text/packed_numbers.h"

namespace zentorio {

namespace {

std::size_t width_for(std::uint32_t value) {
  if (value <= 0xFFU) return 1;
  if (value <= 0xFFFFU) return 2;
  return 4;
}

}  // namespace

void PackedNumbers::push_back(std::uint32_t value) {
  if (width_for(value) > width_) {
    widen(width_for(value));
  }
  for (std::size_t i = 0; i < width_; ++i) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// Old numbers are read through operator[] and size(), which use width_, so it changes last; going
// from 1 to 2 bytes, 7 becomes 7, 0.
void PackedNumbers::widen(std::size_t width) {
  std::vector<std::uint8_t> wider;
  wider.reserve(bytes_.capacity() / width_ * width);
  const std::size_t count = size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t value = (*this)[i];
    for (std::size_t j = 0; j < width; ++j) {
      wider.push_back(static_cast<std::uint8_t>(value >> (8 * j)));
    }
  }
  bytes_ = std::move(wider);
  width_ = width;
}

}  // namespace zentorio
