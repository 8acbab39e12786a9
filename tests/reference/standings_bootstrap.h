// The figures of how sure the standings are, by the plainest means: the log
// read match by match into memory (names as the score lines print them), and
// a stratified bootstrap that replays each run by drawing its matches again
// with replacement. The standings program gets the same likelihoods from sums
// and a normal approximation; the tests hold it to this.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// One robot's outcome in one match.
struct PlainOutcome {
  std::string robot;
  int wins = 0;  ///< what its cumulative wins grew by in the match
  int ties = 0;
};

/// The matches of one simulator run, in order.
using PlainRun = std::vector<std::vector<PlainOutcome>>;

/// Every run of `log`: a match header numbered 1 starts a run, the score lines
/// after a header are its match.
std::vector<PlainRun> plain_runs(std::string_view log);

/// For each neighbouring pair of `order`, the share of `resamples` replays
/// (seeded with `seed`) in which the upper robot has the higher points per
/// match, an equal figure counting half.
std::vector<double> bootstrap_above_next(const std::vector<PlainRun>& runs,
                                         const std::vector<std::string>& order, int win, int tie,
                                         int resamples, std::uint64_t seed);

}  // namespace zentorio
