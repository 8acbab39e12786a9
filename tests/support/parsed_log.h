// The log parser run on a log held in memory, for the parser's unit tests: the
// roster as named and what the parsing showed on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "parser/robot_tally.h"

/// A roster of fresh tallies, one for each name, in that order.
std::vector<RobotTally> roster_of(const std::vector<std::string>& names);

/// The roster after parse_log read `log`, and the screen it wrote.
struct ParsedLog {
  std::vector<RobotTally> roster;
  std::string screen;
};

/// Reads `log` with parse_log for a roster of `names`, the log handed out at
/// most `step` bytes a read; the log file is checked to be closed afterwards.
ParsedLog parse_in_memory(const std::vector<std::string>& names, const std::string& log,
                          std::size_t step = std::string::npos);
