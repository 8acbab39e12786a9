// The working state of the log reading: the roster's tallies, and the
// cumulative figures of the simulator run being read, which the next match
// header numbered 1 adds to the tallies.
#pragma once

#include <cstdint>
#include <vector>

#include "parser/robot_tally.h"

namespace zentorio {

/// What the log reading works on while it reads one log.
struct ParserState {
  /// The robots in the order they were entered or found. Never more than MAX_ROBOTS.
  std::vector<RobotTally> roster;
  /// Per roster position, the latest cumulative wins of the current simulator run.
  std::vector<std::uint32_t> run_wins;
  /// Per roster position, the latest cumulative ties of the current simulator run.
  std::vector<std::uint32_t> run_ties;
};

}  // namespace zentorio
