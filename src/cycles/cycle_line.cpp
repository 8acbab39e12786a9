#include "cycles/cycle_line.h"

#include <limits>

#include "platform/ascii.h"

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
  const std::size_t keyword = line.find(CYCLES_KEYWORD);
  if (keyword == std::string_view::npos) {
    return {};
  }
  CycleLine result;
  result.game = true;
  const std::size_t colon = line.find(':', keyword);
  if (colon == std::string_view::npos) {
    return result;
  }
  std::size_t first = colon;
  while (first > keyword && is_digit(line[first - 1])) {
    --first;
  }
  result.cycles = decimal_value(line.substr(first, colon - first));
  return result;
}
