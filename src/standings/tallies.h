// What reading the logs gathers for the standings: each robot's matches,
// wins and ties, the sums that tell how sure the figures are, the figures
// after each stretch of runs, and the runs that repeat another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standings/score_sums.h"
#include "standings/standings_result.h"

namespace zentorio {

/// Every robot's counts after a number of runs.
struct CountsAfter {
  std::uint64_t runs = 0;
  std::vector<RobotCounts> robots;
};

/// The tournament as read.
struct StandingsTallies {
  std::vector<std::string> names;      ///< the robots, in roster order
  std::vector<RobotCounts> robots;     ///< their counts, same order
  std::vector<std::uint64_t> planned;  ///< the games the batch file's lines give; empty without one
  TournamentSums sums;
  std::vector<CountsAfter> progress;  ///< in log order, the last after every run
  std::vector<DuplicateRuns> duplicates;
  ReadingNotes notes;
};

}  // namespace zentorio
