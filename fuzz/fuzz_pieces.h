// A fuzz target's input with some bytes standing for pieces of text, so that
// the fuzzer soon writes inputs of the form a reader looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// The bytes of `data`, where 0xF0, 0xF1, ... stand for `pieces` in order.
inline std::string with_pieces(const std::uint8_t* data, std::size_t size,
                               std::initializer_list<std::string_view> pieces) {
  const std::vector<std::string_view> by_byte(pieces);
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t piece = data[i] >= 0xF0 ? data[i] - 0xF0u : by_byte.size();
    if (piece < by_byte.size()) {
      text += by_byte[piece];
    } else {
      text += static_cast<char>(data[i]);
    }
  }
  return text;
}

}  // namespace zentorio
