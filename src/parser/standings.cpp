#include "parser/standings.h"

#include <algorithm>

namespace zentorio {

void compute_standings(std::vector<RobotTally>& roster) {
  for (RobotTally& robot : roster) {
    // 32-bit unsigned arithmetic: an inconsistent log makes losses wrap, as
    // the counts of a log that credits more than it played must.
    robot.points = 3u * robot.wins + robot.ties;
    robot.losses = robot.games - robot.wins - robot.ties;
    if (robot.games > 0) {
      // In floating point throughout, so three times a large match count
      // cannot overflow.
      robot.efficiency = static_cast<double>(robot.points) / (3.0 * robot.games) * 100.0;
    }
  }
  sort_standings(roster);
}

void sort_standings(std::vector<RobotTally>& roster) {
  std::stable_sort(roster.begin(), roster.end(),
                   [](const RobotTally& a, const RobotTally& b) { return a.points > b.points; });
}

}  // namespace zentorio
