#include "cycles/cycle_line.h"

#include <cstring>
#include <limits>

#include "text/ascii.h"

namespace zentorio {

namespace {

// The decimal value of `digits`, stopping at the largest 64-bit figure: a
// corrupt line must not wrap the sums into nonsense.
std::int64_t decimal_value(std::string_view digits) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (const char c : digits) {
    const int digit = c - '0';
    if (value > (largest - digit) / 10) {
      return largest;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

CycleLine read_cycle_line(std::string_view line) {
  // Byte loops: a cycle line is short, and a library search costs more than
  // the work on so few bytes (the counter reads a million such lines).
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* keyword = begin;
  while (static_cast<std::size_t>(end - keyword) >= CYCLES_KEYWORD.size() &&
         std::memcmp(keyword, CYCLES_KEYWORD.data(), CYCLES_KEYWORD.size()) != 0) {
    ++keyword;
  }
  if (static_cast<std::size_t>(end - keyword) < CYCLES_KEYWORD.size()) {
    return {};
  }
  CycleLine result;
  result.game = true;
  const char* colon = keyword + CYCLES_KEYWORD.size();  // the keyword holds no ':'
  while (colon < end && *colon != ':') {
    ++colon;
  }
  if (colon == end) {
    return result;
  }
  const char* first = colon;
  while (first > keyword && is_digit(first[-1])) {
    --first;
  }
  result.cycles = decimal_value(std::string_view(first, static_cast<std::size_t>(colon - first)));
  return result;
}

}  // namespace zentorio
