/*
 * Gives hand-made tallies to compute_standings and sort_standings and checks the derived figures
 * and the order. The figures are checked on rosters of one robot, where sorting moves nothing and
 * roster[0] is still the case's robot. The order is checked by name alone.
 */
#include "parser/standings.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

// Sets just the counts; the rest stays as new_robot leaves it. The case without games relies on
// this, as compute_standings does not touch the efficiency then.
RobotTally robot(const char* name, std::uint32_t games, std::uint32_t wins, std::uint32_t ties) {
  RobotTally tally = new_robot(name);
  tally.games = games;
  tally.wins = wins;
  tally.ties = ties;
  return tally;
}

TEST(ComputeStandingsTest, LossesPointsAndEfficiency) {
  struct Case {
    const char* name;
    RobotTally robot;
    std::uint32_t losses, points;
    double efficiency;
  };
  // The first case by hand: 3 x 5 + 2 = 17 points, 12 - 5 - 2 = 5 losses, 17 / 36 = 47.2222
  // percent. In the last, 2 - 3 - 1 wraps to 2^32 - 2, and 10 points of 6 give more than 100
  // percent.
  const Case cases[] = {
      {"the worked example", robot("killer.r", 12, 5, 2), 5, 17, 47.2222},
      {"no games: no division", robot("idle.r", 0, 0, 0), 0, 0, 0.0},
      {"every match won", robot("best.r", 10, 10, 0), 0, 30, 100.0},
      {"every match tied", robot("tie.r", 3, 0, 3), 0, 3, 33.3333},
      {"every match lost", robot("worst.r", 7, 0, 0), 7, 0, 0.0},
      // 3 x games no longer fits 16 bits, nor wins 16-bit counts.
      {"a long tournament", robot("long.r", 365400, 200000, 1000), 164400, 601000, 54.8258},
      {"more credited than played: losses wrap", robot("odd.r", 2, 3, 1), 4294967294u, 10,
       166.6667},
  };
  for (const Case& c : cases) {
    std::vector<RobotTally> roster = {c.robot};
    compute_standings(roster);
    EXPECT_EQ(roster[0].losses, c.losses) << c.name;
    EXPECT_EQ(roster[0].points, c.points) << c.name;
    // The table rounds to four decimals, so an exact comparison would fail.
    EXPECT_NEAR(roster[0].efficiency, c.efficiency, 0.0001) << c.name;
  }
}

TEST(ComputeStandingsTest, OrdersByPointsKeepingRosterOrderOnTies) {
  std::vector<RobotTally> roster = {
      robot("a.r", 10, 1, 0),  // 3 points
      robot("b.r", 10, 3, 0),  // 9 points from 10 matches
      robot("c.r", 3, 3, 0),   // 9 points from 3 matches: efficiency 100, still after b.r
      robot("d.r", 10, 0, 0),  // 0 points
      robot("e.r", 10, 4, 0),  // 12 points
      robot("f.r", 10, 0, 3),  // 3 points, after a.r
  };
  compute_standings(roster);
  // One letter for each robot, best first: 12, 9, 9, 3, 3 and 0 points.
  std::string order;
  for (const RobotTally& r : roster) order += r.name.substr(0, 1);
  EXPECT_EQ(order, "ebcafd");
}

TEST(SortStandingsTest, SmallAndOrderedRostersStay) {
  std::vector<RobotTally> empty;
  sort_standings(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<RobotTally> ordered = {robot("x.r", 0, 0, 0), robot("y.r", 0, 0, 0)};
  // Set by hand, because sort_standings reads the points and does not compute them.
  ordered[0].points = 5;
  ordered[1].points = 5;
  sort_standings(ordered);
  EXPECT_EQ(ordered[0].name, "x.r");
  EXPECT_EQ(ordered[1].name, "y.r");
}

}  // namespace

}  // namespace zentorio
