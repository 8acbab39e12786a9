// The standings: losses, points and efficiency of every robot, and the roster
// ordered by points, best first.
#pragma once

#include <vector>

#include "parser/robot_tally.h"

namespace zentorio {

/// Completes every entry's losses, points and efficiency, then orders the roster.
void compute_standings(std::vector<RobotTally>& roster);

/// Orders the roster by points, highest first; equal points keep roster order.
void sort_standings(std::vector<RobotTally>& roster);

}  // namespace zentorio
