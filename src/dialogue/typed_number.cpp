/*
 * Parses a typed number in one pass: sign, then "$" for base 16, then digits up to the end of the
 * word. Any other character, a missing digit or a value out of range yields nothing.
 */
#include "dialogue/typed_number.h"

namespace zentorio {

namespace {

int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  // A hex letter in base 10 fails here: "a" is 10, which is not below 10.
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> parse_typed_number(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  int base = 10;
  if (!word.empty() && word.front() == '$') {
    base = 16;
    word.remove_prefix(1);
  }
  if (word.empty()) {
    return std::nullopt;
  }
  // The negative side reaches one further, to -2147483648.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (const char c : word) {
    const int digit = digit_value(c, base);
    if (digit < 0) {
      return std::nullopt;
    }
    // Checking after each digit keeps the magnitude small enough that the next step cannot
    // overflow 64 bits, however long the word.
    magnitude = magnitude * base + digit;
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> text_to_number(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  return parse_typed_number(text);
}

}  // namespace zentorio
