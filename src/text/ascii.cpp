/*
 * Lowers a copy of the text through lower_letter, byte by byte.
 */
#include "text/ascii.h"

namespace zentorio {

std::string lower_letters(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    c = lower_letter(c);
  }
  return lowered;
}

}  // namespace zentorio
