#include "parser/score_layout.h"

#include <bit>
#include <cstring>

#include "text/ascii.h"
#include "text/byte_scan.h"

namespace zentorio {

namespace {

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

const char* skip_blanks(const char* p, const char* end) {
  while (p < end && *p == ' ') {
    ++p;
  }
  return p;
}

// ": wins=" at `p`: the place after it, or nullptr.
const char* take_wins(const char* p, const char* end) {
  return end - p >= 7 && std::memcmp(p, ": wins=", 7) == 0 ? p + 7 : nullptr;
}

// Reads the entry at `p` in the layout, byte by byte: the place after its
// figures, or nullptr.
const char* take_entry(const char* p, const char* end, LayoutEntry& entry) {
  p = skip_blanks(p, end);
  if (p == end || *p != '(') {
    return nullptr;
  }
  p = read_layout_figure(p + 1, end, entry.number);
  if (p == nullptr || p == end || *p != ')') {
    return nullptr;
  }
  ++p;
  const char* const name = skip_blanks(p, end);
  entry.after_blank = name > p;
  p = name;
  while (p < end && !is_layout_byte(*p)) {
    ++p;
  }
  if (p == name) {
    return nullptr;
  }
  entry.name = std::string_view(name, static_cast<std::size_t>(p - name));
  p = take_wins(p, end);
  return p ? read_layout_figures(p, end, entry) : nullptr;
}

// Reads the entry at `p` when it has exactly the simulator's shape: the
// places are then known, so the name is whatever the columns hold after their
// leading blanks, layout bytes included ("(c).r", "my bot.r"), but for an '=',
// which would stand before the figures. The columns are classified in one
// step of a byte scanner. Gives the entry, or nullptr.
const char* take_shaped_entry(const char* p, const char* end, LayoutEntry& entry) {
  // The shortest such entry: the head and "0 ties=0".
  constexpr std::size_t SHORTEST = SHAPED_HEAD + 8;
  if (static_cast<std::size_t>(end - p) < SHORTEST || std::memcmp(p, "   (", 4) != 0 ||
      !is_digit(p[4]) || p[5] != ')' || std::memcmp(p + 6 + COLUMNS, ": wins=", 7) != 0) {
    return nullptr;
  }
  // The scanner reads sixteen bytes: the columns and the ": " after them.
  constexpr std::array<char, 1> EQUALS = {'='};
  const ByteMasks masks = classify_bytes(p + 6, COLUMNS, EQUALS, ' ', ' ');
  const std::uint64_t blanks = masks.in_range;
  if (masks.in_set != 0 || blanks == (std::uint64_t{1} << COLUMNS) - 1) {
    return nullptr;  // an '=' in the name, or no name
  }
  const auto leading = static_cast<std::size_t>(std::countr_one(blanks));
  entry.number = static_cast<std::uint32_t>(p[4] - '0');
  entry.after_blank = leading > 0;
  entry.name = std::string_view(p + 6 + leading, COLUMNS - leading);
  return read_layout_figures(p + SHAPED_HEAD, end, entry);
}

}  // namespace

bool is_layout_byte(char c) { return LAYOUT_BYTES[static_cast<unsigned char>(c)]; }

std::size_t read_score_layout(std::string_view line, LayoutEntries& entries) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  for (std::size_t count = 0; count < entries.size();) {
    LayoutEntry& entry = entries[count];
    entry.offset = static_cast<std::uint32_t>(p - begin);
    const char* next = take_shaped_entry(p, end, entry);
    entry.shaped = next != nullptr;
    if (next == nullptr) {
      next = take_entry(p, end, entry);
    }
    p = next ? read_layout_separator(next, end) : nullptr;
    if (p == nullptr) {
      return 0;
    }
    ++count;
    if (p == end) {
      return count;
    }
  }
  return 0;
}

}  // namespace zentorio
