// The rule for numbers typed by the user: an optional "+" or "-", then decimal
// digits or "$" and hexadecimal digits, with a value in the signed 32-bit range.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentorio {

/// The value of `word` when it is exactly one well-formed number; nothing otherwise.
std::optional<std::int32_t> parse_typed_number(std::string_view word);

/// The text-to-number rule of the questions that offer a default: leading
/// blanks are skipped and the rest must be exactly one well-formed number (a
/// trailing blank makes it malformed). Empty or malformed: nothing.
std::optional<std::int32_t> text_to_number(std::string_view text);

/// Whether `c` is a blank between words: a space or a tab.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace zentorio
