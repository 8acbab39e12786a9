/*
 * Lowers a copy of the text byte by byte, whatever the locale.
 */
#include "shell/letter_case.h"

std::string lower_letters(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}
