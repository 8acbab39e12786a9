// The score line in the simulator's own layout: each robot of the match as
// "   (1)      sniper.r: wins=3 ties=0  ", its name right-aligned in 14
// columns, a tab between the robots of a line. Such a line is read at a
// glance, entry by entry, so that the log reading can credit it by the names
// printed in it instead of looking for every roster name everywhere. The
// readers of figures and separators are inline: they run for every entry of
// millions of lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentorio {

/// One robot's entry of a score line in the simulator's layout.
struct LayoutEntry {
  std::uint32_t offset;   ///< where the entry starts in its line
  bool shaped;            ///< exactly the simulator's shape: see SHAPED_HEAD
  std::uint32_t number;   ///< the robot's number in its match, the 1 of "(1)"
  std::string_view name;  ///< the name as printed (a path with it), without the blanks before it
  bool after_blank;       ///< a blank stands before the name; not so when it fills its columns
  std::uint32_t wins;     ///< the figure after "wins=", wrapping past 32 bits like read_figure
  std::uint32_t ties;     ///< the figure after "ties=", likewise
};

/// The bytes before the wins figure of an entry in exactly the simulator's
/// shape: "   (N)" with a one-digit N, the name right-aligned in 14 columns,
/// ": wins=". They alone give the entry's number and name, whatever bytes
/// but '=' the name holds.
inline constexpr std::size_t SHAPED_HEAD = 6 + 14 + 7;

/// The most entries a line in the layout holds here: the simulator writes two.
inline constexpr std::size_t MAX_LAYOUT_ENTRIES = 4;

/// The entries of a line, in the order they stand.
using LayoutEntries = std::array<LayoutEntry, MAX_LAYOUT_ENTRIES>;

/// Whether `c` is one of the bytes that the layout puts around a name and
/// that a printed name holds only in an entry of exactly the simulator's
/// shape: blank, tab, ':', '=', '(', ')'.
bool is_layout_byte(char c);

/// The number of entries of `line` when the whole line is in the layout,
/// entries of blanks, "(" number ")", blanks, a name without layout bytes
/// (any name without '=' in an entry of exactly the simulator's shape),
/// ": wins=" digits " ties=" digits and blanks, with a tab after each entry
/// but the last (and maybe after the last); 0 for any other line.
std::size_t read_score_layout(std::string_view line, LayoutEntries& entries);

/// Reads at `p` the digits of a figure, at least one, as read_figure reads
/// them. The place after them, or nullptr when no digit stands there.
inline const char* read_layout_figure(const char* p, const char* end, std::uint32_t& figure) {
  const char* const first = p;
  std::uint32_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10u + static_cast<std::uint32_t>(*p - '0');
  }
  figure = value;
  return p > first ? p : nullptr;
}

/// Reads at `p` the end of an entry: the wins figure, " ties=" and the ties
/// figure. The place after them, or nullptr when they do not stand there.
inline const char* read_layout_figures(const char* p, const char* end, LayoutEntry& entry) {
  p = read_layout_figure(p, end, entry.wins);
  if (p == nullptr || end - p < 6 || std::memcmp(p, " ties=", 6) != 0) {
    return nullptr;
  }
  return read_layout_figure(p + 6, end, entry.ties);
}

/// Reads at `p`, after an entry's figures, what may follow in the layout:
/// blanks, then the line's end or a tab (and the line's end or the next
/// entry). The place of the next entry, or `end`, or nullptr when the line
/// is not in the layout.
inline const char* read_layout_separator(const char* p, const char* end) {
  while (p < end && *p == ' ') {
    ++p;
  }
  if (p == end) {
    return end;
  }
  return *p == '\t' ? p + 1 : nullptr;
}

}  // namespace zentorio
