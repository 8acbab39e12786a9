// The log reading run on a log held in memory, for the parser's unit tests:
// no console, no disk, the roster as named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parser/robot_tally.h"

namespace zentorio {

/// A roster of fresh tallies, one for each name, in that order.
std::vector<RobotTally> roster_of(const std::vector<std::string>& names);

/// The games, wins and ties of every robot of a roster, in roster order.
struct Tallies {
  std::vector<std::uint32_t> games, wins, ties;
  bool operator==(const Tallies&) const = default;
};

/// The tallies of `roster`.
Tallies tallies_of(const std::vector<RobotTally>& roster);

/// The roster of `names` with the tallies tally_log reads from `log`, the log
/// handed out at most `step` bytes a read.
std::vector<RobotTally> tally_in_memory(const std::vector<std::string>& names,
                                        const std::string& log,
                                        std::size_t step = std::string::npos);

}  // namespace zentorio
