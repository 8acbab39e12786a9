// One robot of the parser's roster: its file name as the simulator writes it
// into the log, and the tallies that the log reading and the standings fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/limits.h"

namespace zentorio {

/// The most characters of a roster name, ".r" included. Names on disk are
/// longer than 8 + 3, and the simulator prints them whole.
constexpr std::size_t MAX_ROBOT_NAME = 32;

/// A roster entry. The tallies are 32-bit: a long tournament gives a robot far
/// more than 65535 matches.
struct RobotTally {
  std::string name;          ///< file name with ".r", no directory, for example killer.r
  std::uint32_t wins = 0;    ///< matches won
  std::uint32_t ties = 0;    ///< matches tied
  std::uint32_t games = 0;   ///< matches played
  std::uint32_t losses = 0;  ///< matches lost; wraps for a log that credits too much
  std::uint32_t points = 0;  ///< 3 a win, 1 a tie: the order of the standings
  double efficiency = 0;     ///< points as a percentage of the points obtainable
};

/// A fresh entry named `name`, cut to MAX_ROBOT_NAME characters, every tally zero.
inline RobotTally new_robot(std::string_view name) {
  return RobotTally{std::string(name.substr(0, MAX_ROBOT_NAME))};
}

}  // namespace zentorio
