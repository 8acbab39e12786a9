#include "standings/standings_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standings/standings_figures.h"

namespace zentorio {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The places under the other scoring rules of robots that played 40 matches
// each: a robot is said only when no tie-break could give it the same place
// under both rules, and a place that a tie shares is said as shared.
TEST(StandingsTable, SaysPlacesUnderOtherRulesWithTheirTies) {
  struct Robot {
    const char* name;
    std::uint32_t wins, ties;
  };
  // Under 3,1: ace 1st; bolt and cone tied 2nd-3rd; dart 4th; echo 5th; fog 6th.
  // Counting wins alone: bolt and cone tied 1st-2nd, ace and dart tied 3rd-4th,
  // echo and fog (no wins) tied 5th-6th.
  const Robot robots[] = {{"ace", 10, 30}, {"bolt", 12, 0}, {"cone", 12, 0},
                          {"dart", 10, 0}, {"echo", 0, 1},  {"fog", 0, 0}};
  StandingsTallies tallies;
  for (const Robot& robot : robots) {
    tallies.names.push_back(robot.name);
    tallies.robots.push_back({40, robot.wins, robot.ties});
  }
  tallies.sums.resize(tallies.robots.size());
  const StandingsResult result = standings_of(tallies, {3, 1});
  // The table's order is that of the points, equal points in roster order.
  std::vector<std::string> order;
  for (const RobotStanding& robot : result.robots) {
    order.push_back(robot.name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ace", "bolt", "cone", "dart", "echo", "fog"}));
  const std::string text = standings_text(result);
  const std::size_t from = text.find("Under other scoring rules:\n");
  ASSERT_NE(from, std::string::npos) << text;
  EXPECT_EQ(text.substr(from, text.find("\n\n", from) - from + 1),
            "Under other scoring rules:\n"
            "  ace (1st): tied 3rd-4th counting wins alone\n");

  // Counting wins alone, the places it shares are said of the robot itself.
  const StandingsResult wins = standings_of(tallies, {1, 0});
  const std::string wins_text = standings_text(wins);
  EXPECT_NE(wins_text.find("Under other scoring rules:\n"
                           "  ace (tied 3rd-4th): 1st with 2 a win and 1 a tie, 1st with 3 a win "
                           "and 1 a tie\n\n"),
            std::string::npos)
      << wins_text;
}

// A log played twice over repeats every one of its runs: the first sets of
// duplicates are named, the others counted in one line, not a paragraph each.
TEST(StandingsTable, NamesTheFirstDuplicatesAndCountsTheOthers) {
  StandingsResult result;
  for (int i = 0; i < 25; ++i) {
    result.duplicates.push_back(
        {{"a" + std::to_string(i) + ".r", "b.r"}, static_cast<std::uint32_t>(i == 0 ? 2 : 1)});
  }
  const std::string text = standings_text(result);
  EXPECT_EQ(occurrences(text, "Duplicate games: "), 11u) << text;
  EXPECT_NE(text.find("Duplicate games: 2 runs of a0.r, b.r repeat the matches of another"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Duplicate games: 1 run of a1.r, b.r repeats the matches of another"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Duplicate games: 15 more runs of 15 other sets of robots repeat others"),
            std::string::npos)
      << text;
}

// Past 30 robots a matrix is too wide for a terminal: each robot's best and
// worst opponent is said instead, by its share of the points of their matches.
TEST(StandingsTable, PastThirtyRobotsSaysEachOnesBestAndWorstOpponent) {
  StandingsResult result;
  constexpr std::size_t ROBOTS = 31;
  for (std::size_t i = 0; i < ROBOTS; ++i) {
    RobotStanding robot;
    robot.name = "r" + std::to_string(i) + ".r";
    robot.games = 60;
    result.robots.push_back(robot);
  }
  // Each robot takes more of the points the farther below it the other stands.
  for (std::size_t a = 0; a < ROBOTS; ++a) {
    for (std::size_t b = a + 1; b < ROBOTS; ++b) {
      PairStanding pair;
      pair.a = a;
      pair.b = b;
      pair.matches = 4;
      pair.share = 50.0 + static_cast<double>(b - a);
      result.pairs.push_back(pair);
    }
  }
  const std::string text = standings_text(result);
  EXPECT_EQ(text.find("Head to head: the share"), std::string::npos) << text;
  EXPECT_NE(text.find("best against r30.r (80.0 %), worst against r1.r (51.0 %)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("best against r29.r (49.0 %), worst against r0.r (20.0 %)"),
            std::string::npos)
      << text;
}

// While robots have played different shares of the matches their lines plan,
// the table says that its order is by points per match.
TEST(StandingsTable, SaysWhenThePlayIsPartial) {
  for (const bool partial : {false, true}) {
    StandingsResult result;
    for (const char* name : {"a.r", "b.r"}) {
      RobotStanding robot;
      robot.name = name;
      robot.games = 10;
      robot.planned_games = 10;
      result.robots.push_back(robot);
    }
    if (partial) result.robots[1].games = 5;
    const std::string text = standings_text(result);
    EXPECT_EQ(text.find("Partial: robots have played different shares of their matches") !=
                  std::string::npos,
              partial)
        << text;
  }
}

}  // namespace
}  // namespace zentorio
