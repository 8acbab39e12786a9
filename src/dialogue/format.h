// Every output format of the programs in one place: whole numbers with and
// without width, texts in a width or cut to their maximum, and reals in fixed
// point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentorio {

/// Decimal digits, with a leading "-" when negative, no blanks.
std::string format_whole(std::int64_t value);

/// The same, right-aligned in `width` columns; a wider number is written in full.
std::string format_whole(std::int64_t value, int width);

/// `text` right-aligned in `width` columns; a longer text is written in full.
std::string format_text(std::string_view text, int width);

/// Fixed point rounded to `decimals`, no exponent, right-aligned in `width`
/// columns (0: no blanks); no decimal point when `decimals` is 0.
std::string format_real(double value, int width, int decimals);

/// `text` as stored in a text of at most `max` characters: its first ones.
std::string cut_text(std::string_view text, std::size_t max);

}  // namespace zentorio
