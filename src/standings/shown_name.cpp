#include "standings/shown_name.h"

#include <cstddef>

namespace zentorio {

namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when none starts there
// (no overlong form, no surrogate, nothing above U+10FFFF).
std::size_t utf8_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) {
    return 0;
  }
  // The second byte has the range the lead allows; the others are continuations.
  if (byte(at + 1) < low || byte(at + 1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string shown_name(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8_length(bytes, i);
    if (length > 0) {
      shown.append(bytes.substr(i, length));
      i += length;
      continue;
    }
    const unsigned char latin1 = static_cast<unsigned char>(bytes[i]);
    shown.push_back(static_cast<char>(0xC0 | (latin1 >> 6)));
    shown.push_back(static_cast<char>(0x80 | (latin1 & 0x3F)));
    ++i;
  }
  return shown;
}

}  // namespace zentorio
