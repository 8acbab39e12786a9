/*
 * Builds the output texts; the functions with a width all pad through format_text, which adds
 * blanks on the left and never cuts.
 */
#include "dialogue/format.h"

#include <cstdio>

namespace zentorio {

std::string format_whole(std::int64_t value) { return std::to_string(value); }

std::string format_whole(std::int64_t value, int width) {
  return format_text(format_whole(value), width);
}

std::string format_text(std::string_view text, int width) {
  std::string result;
  // The sign is tested before the cast, since a negative width would become a huge unsigned one.
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    result.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  }
  result.append(text);
  return result;
}

std::string format_real(double value, int width, int decimals) {
  // The largest double has 309 digits before the point, so this leaves room for a sign and many
  // decimals.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  return format_text(digits, width);
}

std::string cut_text(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, max));
}

}  // namespace zentorio
