// The estimate the creator shows before writing the batch file: how long the
// tournament will run on this machine and how much disk the batch file and the
// log will take. Every quantity is 64-bit, so large tournaments get a true figure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "creator/creator_session.h"
#include "dialogue/console.h"

namespace zentorio {

/// What the estimate is computed from.
struct EstimateInputs {
  std::int32_t speed_figure = 0;       ///< the machine's speed figure, at least 1
  int robots_per_match = 0;            ///< 2, 3 or 4
  std::int64_t combination_count = 0;  ///< one simulator start each
  std::int32_t repetitions = 0;        ///< matches of one simulator start
  std::int32_t cycles = 0;             ///< cycle limit of each match
};

/// The time a match costs, in units of 1/speed seconds, for a cycle limit:
/// 100000 at 200000 cycles, scaled by the logarithm of the limit elsewhere.
std::int64_t match_time_constant(std::int32_t cycles);

/// The tournament's estimated time in seconds; negative when the cycle limit
/// is too low for the model to mean anything.
std::int64_t estimated_seconds(const EstimateInputs& inputs);

/// A time of 0 seconds or more as shown after "Tempo stimato : ": hours and
/// minutes, minutes alone, or seconds alone, leftovers dropped.
std::string format_duration(std::int64_t seconds);

/// The lines of the estimate: the time, then the batch file's and the log's
/// disk space; the time line alone when it cannot be computed.
std::vector<std::string> estimate_lines(const EstimateInputs& inputs);

/// Writes the estimate of the tournament of `session`.
void estimate_duration(Console& console, const CreatorSession& session, std::int32_t speed_figure);

}  // namespace zentorio
