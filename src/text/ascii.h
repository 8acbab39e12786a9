// The letters and digits as the programs test them: only A to Z, a to z and
// 0 to 9, whatever the locale; every other byte (bytes above 127 included)
// is neither and keeps its case.
#pragma once

#include <string>
#include <string_view>

namespace zentorio {

/// Whether `c` is one of the digits 0 to 9.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// `c` with a to z turned into A to Z.
constexpr char upper_letter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// `c` with A to Z turned into a to z.
constexpr char lower_letter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `text` with the letters A to Z turned into a to z.
std::string lower_letters(std::string_view text);

}  // namespace zentorio
