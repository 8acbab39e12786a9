#include "play/said_excerpt.h"

#include <cstdio>
#include <vector>

namespace zentorio {

namespace {

// The lines shown from the start and from the end.
constexpr std::size_t FIRST_SHOWN = 8;
constexpr std::size_t LAST_SHOWN = 4;

bool is_blank(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

// A line as a terminal may be given it: a robot file's own bytes come back in
// a listing, and must not move the cursor or set colours.
std::string shown_line(std::string_view line) {
  std::string shown;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c != '\t' && (byte < 0x20 || byte == 0x7F)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown.push_back(c);
    }
  }
  return shown + "\n";
}

}  // namespace

std::string said_excerpt(std::string_view said) {
  std::vector<std::string_view> lines;
  while (!said.empty()) {
    const std::size_t end = said.find('\n');
    std::string_view line = said.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);  // a CR LF line end
    if (!is_blank(line)) lines.push_back(line);
    said.remove_prefix(end == std::string_view::npos ? said.size() : end + 1);
  }
  std::string excerpt;
  // One line left out would take the place of the line itself.
  if (lines.size() <= FIRST_SHOWN + LAST_SHOWN + 1) {
    for (const std::string_view line : lines) excerpt += shown_line(line);
    return excerpt;
  }
  for (std::size_t i = 0; i < FIRST_SHOWN; ++i) excerpt += shown_line(lines[i]);
  excerpt +=
      "[... " + std::to_string(lines.size() - FIRST_SHOWN - LAST_SHOWN) + " lines more ...]\n";
  for (std::size_t i = lines.size() - LAST_SHOWN; i < lines.size(); ++i) {
    excerpt += shown_line(lines[i]);
  }
  return excerpt;
}

}  // namespace zentorio
