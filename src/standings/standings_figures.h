// The standings worked out from what the logs gave: the order, each robot's
// efficiency with its 95 % interval (the normal approximation, with the
// schedule fixed and each run's matches varying), the likelihood that it is
// above the next robot, every pair's share of points, and where each robot
// would stand under the other common scoring rules.
#pragma once

#include <cstddef>
#include <vector>

#include "standings/standings_result.h"
#include "standings/tallies.h"

namespace zentorio {

/// The scoring rules whose places the table compares: wins alone, 2 and 1, 3 and 1.
inline constexpr PointsRule OTHER_RULES[] = {{1, 0}, {2, 1}, {3, 1}};

/// The roster positions of `robots` in standings order under `rule`: by points
/// when every robot played the same matches (as the menu's parser orders
/// them), else by points per match; equal figures keep roster order.
std::vector<std::size_t> standings_order(const std::vector<RobotCounts>& robots, PointsRule rule);

/// The standard normal distribution function.
double normal_cdf(double x);

/// The whole result of `tallies`, whose sums were taken with `rule`.
StandingsResult standings_of(const StandingsTallies& tallies, PointsRule rule);

}  // namespace zentorio
