// The one log line the cycles counter cares about: the simulator's match
// header, "Match      1:  cycles = 91200:", read as a game and the cycles it took.
#pragma once

#include <cstdint>
#include <string_view>

namespace zentorio {

/// The keyword that makes a log line a game.
constexpr std::string_view CYCLES_KEYWORD = "cycles =";

/// What one log line adds to the figures of its file.
struct CycleLine {
  bool game = false;        ///< the line holds "cycles =": one game more
  std::int64_t cycles = 0;  ///< the cycles it adds; 0 when no digit stands right before the ":"
};

/// Reads one log line: a game when it holds "cycles =", and as its cycles the
/// whole run of digits that ends right before the first ":" after the keyword
/// (a run too large for 64 bits counts as the largest 64-bit figure).
CycleLine read_cycle_line(std::string_view line);

}  // namespace zentorio
