// Lower-casing of robot names: only the letters A to Z change, every other
// character (digits, punctuation, bytes above 127) stays as it is.
#pragma once

#include <string>
#include <string_view>

/// `text` with the letters A to Z turned into a to z.
std::string lower_letters(std::string_view text);
