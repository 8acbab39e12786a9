#include "parser/score_layout.h"

#include <bit>
#include <cstring>

#include "platform/ascii.h"
#include "platform/byte_scan.h"

namespace {

constexpr std::string_view WINS = ": wins=";
constexpr std::string_view TIES = " ties=";

constexpr std::array<char, 6> LAYOUT_SET = {' ', '\t', ':', '=', '(', ')'};

constexpr std::array<bool, 256> LAYOUT_BYTES = [] {
  std::array<bool, 256> bytes{};
  for (const char c : LAYOUT_SET) {
    bytes[static_cast<unsigned char>(c)] = true;
  }
  return bytes;
}();

// The columns the simulator right-aligns a name in.
constexpr std::size_t COLUMNS = 14;

// A reading position in a line: the line's bytes are looked at once each.
struct Cursor {
  const char* p;
  const char* end;

  bool at(char c) const { return p < end && *p == c; }
  void skip_blanks() {
    while (at(' ')) {
      ++p;
    }
  }
  bool take(std::string_view text) {
    if (static_cast<std::size_t>(end - p) < text.size() ||
        std::memcmp(p, text.data(), text.size()) != 0) {
      return false;
    }
    p += text.size();
    return true;
  }
  // The digits here, at least one, as read_figure reads them.
  bool take_figure(std::uint32_t& figure) {
    const char* const first = p;
    std::uint32_t value = 0;
    for (; p < end && is_digit(*p); ++p) {
      value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    figure = value;
    return p > first;
  }
};

// Reads the entry at `in` in the layout, byte by byte.
bool take_entry(Cursor& in, LayoutEntry& entry) {
  in.skip_blanks();
  if (!in.take("(") || !in.take_figure(entry.number) || !in.take(")")) {
    return false;
  }
  const char* const columns = in.p;
  in.skip_blanks();
  entry.after_blank = in.p > columns;
  const char* const name = in.p;
  while (in.p < in.end && !is_layout_byte(*in.p)) {
    ++in.p;
  }
  if (in.p == name) {
    return false;
  }
  entry.name = std::string_view(name, static_cast<std::size_t>(in.p - name));
  return in.take(WINS) && in.take_figure(entry.wins) && in.take(TIES) &&
         in.take_figure(entry.ties);
}

// Reads the entry at `in` when it has exactly the simulator's shape, "   (N)"
// and a name right-aligned in 14 columns: the places are then known, and the
// columns are classified in one step of a byte scanner. Gives what take_entry
// gives, or false with `in` unmoved.
bool take_simulator_entry(Cursor& in, LayoutEntry& entry) {
  const char* const p = in.p;
  // The shortest such entry: "   (1)", the columns, ": wins=0 ties=0".
  constexpr std::size_t SHORTEST = 6 + COLUMNS + 15;
  if (static_cast<std::size_t>(in.end - p) < SHORTEST || std::memcmp(p, "   (", 4) != 0 ||
      !is_digit(p[4]) || p[5] != ')' || std::memcmp(p + 6 + COLUMNS, WINS.data(), WINS.size()) != 0) {
    return false;
  }
  // The scanner reads sixteen bytes: the columns and the ": " after them.
  const ByteMasks masks = classify_bytes(p + 6, COLUMNS, LAYOUT_SET, ' ', ' ');
  const std::uint64_t blanks = masks.in_range;
  if (masks.in_set != blanks || (blanks & (blanks + 1)) != 0 ||
      blanks == (std::uint64_t{1} << COLUMNS) - 1) {
    return false;  // a layout byte in the name, or no name
  }
  const auto leading = static_cast<std::size_t>(std::popcount(blanks));
  Cursor figures{p + 6 + COLUMNS + WINS.size(), in.end};
  LayoutEntry read;
  read.number = static_cast<std::uint32_t>(p[4] - '0');
  read.after_blank = leading > 0;
  read.name = std::string_view(p + 6 + leading, COLUMNS - leading);
  if (!figures.take_figure(read.wins) || !figures.take(TIES) || !figures.take_figure(read.ties)) {
    return false;
  }
  entry = read;
  in.p = figures.p;
  return true;
}

}  // namespace

bool is_layout_byte(char c) { return LAYOUT_BYTES[static_cast<unsigned char>(c)]; }

std::size_t read_score_layout(std::string_view line, LayoutEntries& entries) {
  Cursor in{line.data(), line.data() + line.size()};
  std::size_t count = 0;
  for (;;) {
    if (count == entries.size()) {
      return 0;
    }
    if (!take_simulator_entry(in, entries[count]) && !take_entry(in, entries[count])) {
      return 0;
    }
    in.skip_blanks();
    ++count;
    if (in.p == in.end) {
      return count;
    }
    if (!in.take("\t")) {
      return 0;
    }
    if (in.p == in.end) {
      return count;
    }
  }
}
