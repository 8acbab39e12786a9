// The creator's working state for one run: the settings as numbers and as the
// texts that go into the batch lines, the robot list and the combinations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/limits.h"

namespace zentorio {

/// The most robots whose 4-robot combinations can be written in random order.
constexpr int SHUFFLE_LIMIT = 24;
/// The number of 4-robot combinations of SHUFFLE_LIMIT robots: the table's capacity.
constexpr std::size_t MAX_COMBINATIONS = 10626;
static_assert(MAX_COMBINATIONS ==
              SHUFFLE_LIMIT * (SHUFFLE_LIMIT - 1) * (SHUFFLE_LIMIT - 2) * (SHUFFLE_LIMIT - 3) / 24);
/// The most characters of a robot name, a log base or a batch-file path.
constexpr std::size_t MAX_NAME = 79;
/// The most characters typed for the repetitions or the cycle limit.
constexpr std::size_t MAX_SETTING_TEXT = 6;

/// The robots of one match by position in the robot list (from 1), ascending;
/// only the first `robots_per_match` are used.
using Combination = std::array<std::uint8_t, 4>;

/// Everything one run of the creator decides, from the dialogue to the batch file.
struct CreatorSession {
  /// Robots in the tournament; the robot list may lower it.
  int robot_count = 0;
  /// Robots in each simulator run: 2, 3 or 4.
  int robots_per_match = 0;
  /// Matches that one simulator run plays.
  std::int32_t repetitions = 0;
  /// The repetitions as written after "-m".
  std::string repetitions_text;
  /// The cycle limit of each match.
  std::int32_t cycles = 0;
  /// The cycle limit as written after "-l".
  std::string cycles_text;
  /// Whether the 4-robot combinations are written in random order.
  bool shuffled = false;
  /// The log's path and name, without ".log".
  std::string redirect_base;
  /// The robot file names as they stand on the command line; position p is entry p - 1.
  std::vector<std::string> robot_names;
  /// The number of combinations of the final robot count.
  std::int64_t combination_count = 0;
  /// Every combination in the loops' order, kept only when they are to be shuffled.
  std::vector<Combination> combination_table;
  /// The batch file's path and name.
  std::string schedule_name;
};

}  // namespace zentorio
