// The score line in the simulator's own layout: each robot of the match as
// "   (1)      sniper.r: wins=3 ties=0  ", its name right-aligned in 14
// columns, a tab between the robots of a line. Such a line is read at a
// glance, entry by entry, so that the log reading can credit it by the names
// printed in it instead of looking for every roster name everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// One robot's entry of a score line in the simulator's layout.
struct LayoutEntry {
  std::uint32_t number = 0;   ///< the robot's number in its match, the 1 of "(1)"
  std::string_view name;      ///< the name as printed (a path with it), without the blanks before it
  bool after_blank = false;   ///< a blank stands before the name; not so when it fills its columns
  std::uint32_t wins = 0;     ///< the figure after "wins=", wrapping past 32 bits like read_figure
  std::uint32_t ties = 0;     ///< the figure after "ties=", likewise
};

/// The most entries a line in the layout holds here: the simulator writes two.
inline constexpr std::size_t MAX_LAYOUT_ENTRIES = 4;

/// The entries of a line, in the order they stand.
using LayoutEntries = std::array<LayoutEntry, MAX_LAYOUT_ENTRIES>;

/// Whether `c` is one of the bytes that the layout puts around a name and
/// that a printed name therefore never holds: blank, tab, ':', '=', '(', ')'.
bool is_layout_byte(char c);

/// The number of entries of `line` when the whole line is in the layout,
/// entries of blanks, "(" number ")", blanks, a name without layout bytes,
/// ": wins=" digits " ties=" digits and blanks, with a tab after each entry
/// but the last (and maybe after the last); 0 for any other line.
std::size_t read_score_layout(std::string_view line, LayoutEntries& entries);
