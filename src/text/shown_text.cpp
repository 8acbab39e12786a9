/*
 * Passes over the text once, appending each byte unchanged or as a printable escape.
 */
#include "text/shown_text.h"

#include <cstdio>

namespace zentorio {

std::string shown_text(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass the 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

}  // namespace zentorio
