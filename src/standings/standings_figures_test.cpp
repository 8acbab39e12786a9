#include "standings/standings_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chunked_source.h"
#include "standings/score_sums.h"
#include "standings/standings_reading.h"
#include "standings_bootstrap.h"
#include "temp_dir.h"
#include "text/text_reader.h"

namespace zentorio {
namespace {

StandingsResult standings_of_log(const std::string& log, PointsRule rule = {}) {
  ReadingSetup setup;
  setup.rule = rule;
  StandingsReading reading(setup);
  TextReader reader(chunked(log, log.size() + 1));
  reading.read_log(reader);
  return standings_of(reading.finish(), rule);
}

// A place under another rule is said only where no tie-break could make it
// the place the table shows: in names.log brook.r and Sniper.r are level on
// points per match (2nd-3rd). Sniper.r, shown 3rd, is 3rd with 2 a win and 1
// a tie too; brook.r, shown 2nd, is 3rd counting wins alone, a place it
// shares here. Nothing is said of either.
TEST(StandingsFigures, SaysNoOtherPlaceThatATieBreakCouldMakeTheShownOne) {
  const StandingsResult result = standings_of_log(fixture_log("names.log"));
  const auto other_places = [&](const std::string& name) {
    for (std::size_t place = 0; place < result.robots.size(); ++place) {
      if (result.robots[place].name == name) {
        std::vector<std::pair<std::uint32_t, std::size_t>> places;  // a win's points, the place
        for (const OtherPlace& other : result.robots[place].other_places) {
          places.emplace_back(other.rule.win, other.place);
        }
        return std::make_pair(place + 1, places);
      }
    }
    return std::make_pair(std::size_t{0}, std::vector<std::pair<std::uint32_t, std::size_t>>{});
  };
  using Places = std::vector<std::pair<std::uint32_t, std::size_t>>;
  EXPECT_EQ(other_places("Sniper.r"), std::make_pair(std::size_t{3}, Places{}));
  EXPECT_EQ(other_places("brook.r"), std::make_pair(std::size_t{2}, Places{}));
}

// The likelihoods above the next agree with a plain stratified bootstrap on
// the recorded logs whose runs have 10 matches or more.
TEST(StandingsFigures, AboveNextAgreesWithAStratifiedBootstrap) {
  for (const PointsRule rule : {PointsRule{3, 1}, PointsRule{1, 0}}) {
    for (const char* name : {"pairs.log", "quads.log"}) {
      const std::string log = fixture_log(name);
      const StandingsResult result = standings_of_log(log, rule);
      std::vector<std::string> order;
      for (const RobotStanding& robot : result.robots) {
        order.push_back(robot.name);
      }
      const std::vector<double> replayed = bootstrap_above_next(
          plain_runs(log), order, static_cast<int>(rule.win), static_cast<int>(rule.tie), 4000, 7);
      ASSERT_EQ(replayed.size() + 1, result.robots.size());
      for (std::size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_NEAR(*result.robots[i].above_next, replayed[i], 0.03)
            << name << " places " << i + 1 << " and " << i + 2 << ", " << rule.win << ","
            << rule.tie;
      }
    }
  }
}

// A robot that lost every match (quads.log's rabbit.r), one whose matches of
// each line all ended alike (pairs.log's rabbit.r and target.r, who tie each
// other and lose to the rest), and pairs where one robot took every point:
// their matches show no spread, yet every interval keeps a width and holds
// the figure, and an interval at 0 % or 100 % reaches inwards.
TEST(StandingsFigures, IntervalsKeepAWidthWhereEveryMatchEndedAlike) {
  for (const char* name : {"pairs.log", "quads.log"}) {
    const StandingsResult result = standings_of_log(fixture_log(name));
    for (const RobotStanding& robot : result.robots) {
      EXPECT_GT(robot.high - robot.low, 2.0) << name << " " << robot.name;
      EXPECT_LE(robot.low, robot.efficiency) << name << " " << robot.name;
      EXPECT_GE(robot.high, robot.efficiency) << name << " " << robot.name;
    }
    for (const PairStanding& pair : result.pairs) {
      ASSERT_TRUE(pair.share) << name;
      EXPECT_GT(pair.high - pair.low, 2.0) << name << " " << pair.a << " " << pair.b;
      EXPECT_LE(pair.low, *pair.share);
      EXPECT_GE(pair.high, *pair.share);
    }
  }
  const StandingsResult quads = standings_of_log(fixture_log("quads.log"));
  const RobotStanding& rabbit = quads.robots.back();
  ASSERT_EQ(rabbit.name, "rabbit.r");
  EXPECT_EQ(rabbit.efficiency, 0.0);
  // 0 of 40 matches: the robot may well score a few percent.
  EXPECT_GT(rabbit.high, 3.0);
  EXPECT_LT(rabbit.high, 10.0);
}

// Lines whose every match ends alike: a wins all of {a, b}, a and c tie all
// of {a, c}, b and d tie all of {b, d}. d (1 point a match) is above b (1/2)
// by a difference that nothing varied to measure: likely, not certain.
TEST(StandingsFigures, ADifferenceNoMatchVariedIsNotCertain) {
  StandingsTallies tallies;
  tallies.names = {"a", "b", "c", "d"};
  tallies.robots.resize(4);
  tallies.sums.resize(4);
  struct Line {
    std::uint32_t first, second;
    std::int64_t first_points, second_points;
  };
  for (const Line& line : {Line{0, 1, 3, 0}, Line{0, 2, 1, 1}, Line{1, 3, 1, 1}}) {
    RunSums run;
    for (int match = 0; match < 10; ++match) {
      const std::uint32_t first_ties = line.first_points == 1 ? 1 : 0;
      const std::uint32_t second_ties = line.second_points == 1 ? 1 : 0;
      const MatchPoints points[] = {
          {line.first, line.first_points, line.first_points == 3 ? 1u : 0u, first_ties},
          {line.second, line.second_points, 0, second_ties}};
      run.add_match(points);
      for (const MatchPoints& entry : points) {
        RobotCounts& counts = tallies.robots[entry.robot];
        ++counts.games;
        counts.wins += entry.wins;
        counts.ties += entry.ties;
      }
    }
    run.add_to(tallies.sums);
  }
  const StandingsResult result = standings_of(tallies, {3, 1});
  ASSERT_EQ(result.robots[2].name, "d");
  ASSERT_EQ(result.robots[3].name, "b");
  EXPECT_GT(*result.robots[2].above_next, 0.8);
  EXPECT_LT(*result.robots[2].above_next, 0.999);
  EXPECT_DOUBLE_EQ(*result.robots[1].above_next, 0.5);  // c and d: equal figures
}

// A tournament of known strengths: every combination of `per_match` of the
// robots plays `matches` matches; a match is a tie of two of its robots with
// probability `tie`, else won by one with odds as its strength. With
// `extremes`, robot 0 is hopeless and robot 1 dominant: they win almost never
// and almost always.
struct Simulated {
  StandingsTallies tallies;
  std::vector<double> truth;  // each robot's expected efficiency, percent
  // For each pair (a * robots + b), the points each expects in their lines together.
  std::vector<std::pair<double, double>> together;
};

Simulated simulate(std::mt19937_64& random, std::size_t robots, std::size_t per_match,
                   std::uint32_t matches, double tie, bool extremes) {
  std::vector<double> strength(robots);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (double& s : strength) {
    s = 0.3 + 2.7 * uniform(random);
  }
  if (extremes) {
    strength[0] = 0.002 + 0.02 * uniform(random);
    strength[1] = 200.0 + 800.0 * uniform(random);
  }
  Simulated simulated;
  StandingsTallies& tallies = simulated.tallies;
  tallies.robots.resize(robots);
  tallies.sums.resize(robots);
  for (std::size_t r = 0; r < robots; ++r) {
    tallies.names.push_back("r" + std::to_string(r));
  }
  std::vector<double> expected(robots, 0.0);
  simulated.together.assign(robots * robots, {0.0, 0.0});
  std::vector<bool> chosen(robots, false);
  std::fill(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(per_match), true);
  RunSums run;
  do {
    std::vector<std::uint32_t> line;
    double total = 0;
    for (std::size_t r = 0; r < robots; ++r) {
      if (chosen[r]) {
        line.push_back(static_cast<std::uint32_t>(r));
        total += strength[r];
      }
    }
    const double k = static_cast<double>(line.size());
    const auto expects = [&](std::uint32_t r) {
      return matches * (3.0 * (1 - tie) * strength[r] / total + tie * 2.0 / k);
    };
    for (const std::uint32_t r : line) {
      expected[r] += expects(r);
      for (const std::uint32_t other : line) {
        simulated.together[r * robots + other].first += expects(r);
        simulated.together[r * robots + other].second += expects(other);
      }
    }
    run.clear();
    for (std::uint32_t m = 0; m < matches; ++m) {
      std::vector<MatchPoints> points;
      for (const std::uint32_t r : line) {
        points.push_back({r, 0});
      }
      if (uniform(random) < tie) {
        std::uniform_int_distribution<std::size_t> pick(0, line.size() - 1);
        const std::size_t first = pick(random);
        std::size_t second = pick(random);
        while (second == first) second = pick(random);
        for (const std::size_t i : {first, second}) {
          points[i].points = 1;
          ++tallies.robots[line[i]].ties;
        }
      } else {
        double draw = uniform(random) * total;
        std::size_t winner = 0;
        while (winner + 1 < line.size() && draw >= strength[line[winner]]) {
          draw -= strength[line[winner]];
          ++winner;
        }
        points[winner].points = 3;
        ++tallies.robots[line[winner]].wins;
      }
      for (const std::uint32_t r : line) {
        ++tallies.robots[r].games;
      }
      run.add_match(points);
    }
    run.add_to(tallies.sums);
  } while (std::prev_permutation(chosen.begin(), chosen.end()));
  for (std::size_t r = 0; r < robots; ++r) {
    simulated.truth.push_back(100.0 * expected[r] / (3.0 * tallies.robots[r].games));
  }
  return simulated;
}

// How often the figures of simulated tournaments hold the truth.
struct Calibration {
  std::uint64_t intervals = 0, held = 0;      // robots' 95 % intervals
  std::uint64_t likely = 0, truly = 0;        // neighbours given 80 % to 90 %
  std::uint64_t shares = 0, shares_held = 0;  // head-to-head intervals
  std::uint64_t zero_width = 0;               // intervals of no width
  static double ratio(std::uint64_t part, std::uint64_t all) {
    return all == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(all);
  }
  void print(const char* what) const {
    std::printf(
        "%s: intervals %llu, held %.4f, of no width %llu; likelihoods 80-90 %%: %llu, upper "
        "truly better %.4f; head-to-head intervals %llu, held %.4f\n",
        what, static_cast<unsigned long long>(intervals), ratio(held, intervals),
        static_cast<unsigned long long>(zero_width), static_cast<unsigned long long>(likely),
        ratio(truly, likely), static_cast<unsigned long long>(shares), ratio(shares_held, shares));
  }
};

struct Shape {
  std::size_t robots, per_match;
  std::uint32_t matches;
  double tie;
  bool extremes;
};

// Plays `tournaments` seeded tournaments of `shapes` in turn; the figures of
// the hopeless and the dominant robots of a shape with extremes (and of their
// pairs) go to `extreme`, all others to `ordinary`.
void calibrate(const std::vector<Shape>& shapes, int tournaments, std::uint64_t seed,
               Calibration& ordinary, Calibration& extreme) {
  for (int tournament = 0; tournament < tournaments; ++tournament) {
    std::mt19937_64 random(seed + static_cast<std::uint64_t>(tournament));
    const Shape& shape = shapes[static_cast<std::size_t>(tournament) % shapes.size()];
    const Simulated simulated =
        simulate(random, shape.robots, shape.per_match, shape.matches, shape.tie, shape.extremes);
    const StandingsResult result = standings_of(simulated.tallies, {3, 1});
    const std::vector<std::size_t> order = standings_order(simulated.tallies.robots, {3, 1});
    const auto is_extreme = [&](std::size_t robot) { return shape.extremes && robot < 2; };
    for (std::size_t place = 0; place < order.size(); ++place) {
      const double truth = simulated.truth[order[place]];
      const RobotStanding& robot = result.robots[place];
      Calibration& into = is_extreme(order[place]) ? extreme : ordinary;
      ++into.intervals;
      into.held += robot.low <= truth && truth <= robot.high ? 1 : 0;
      into.zero_width += robot.high - robot.low < 1e-9 ? 1 : 0;
      if (robot.above_next && *robot.above_next >= 0.8 && *robot.above_next < 0.9) {
        ++into.likely;
        into.truly += truth > simulated.truth[order[place + 1]] ? 1 : 0;
      }
    }
    for (const PairStanding& pair : result.pairs) {
      const auto [a, b] = simulated.together[order[pair.a] * shape.robots + order[pair.b]];
      const double truth = 100.0 * a / (a + b);
      Calibration& into =
          is_extreme(order[pair.a]) || is_extreme(order[pair.b]) ? extreme : ordinary;
      ++into.shares;
      into.shares_held += pair.share && pair.low <= truth && truth <= pair.high ? 1 : 0;
    }
  }
}

// Over many seeded tournaments of 2, 3 and 4 robots a match, ties included,
// the 95 % intervals hold the true efficiency 93 % to 97 % of the time, and
// of the neighbours given 80 % to 90 %, the upper one is truly the better
// 75 % to 95 % of the time; the head-to-head intervals hold the true share
// 92 % to 97 % of the time. Robots near 0 % and 100 %, whose matches of a
// line often all end alike, still get intervals that hold the truth.
TEST(StandingsFigures, IntervalsAndLikelihoodsAreCalibrated) {
  Calibration ordinary, extreme;
  calibrate({{6, 2, 10, 0.2, false},
             {6, 3, 10, 0.2, false},
             {7, 4, 10, 0.2, false},
             {8, 2, 20, 0.2, false},
             {5, 3, 5, 0.2, false}},
            1500, 0, ordinary, extreme);
  ordinary.print("ordinary");
  EXPECT_GE(ordinary.ratio(ordinary.held, ordinary.intervals), 0.93);
  EXPECT_LE(ordinary.ratio(ordinary.held, ordinary.intervals), 0.97);
  EXPECT_GE(ordinary.likely, 200u);
  EXPECT_GE(ordinary.ratio(ordinary.truly, ordinary.likely), 0.75);
  EXPECT_LE(ordinary.ratio(ordinary.truly, ordinary.likely), 0.95);
  // The head-to-head shares' intervals, many of pairs that met in one run only.
  EXPECT_GE(ordinary.ratio(ordinary.shares_held, ordinary.shares), 0.92);
  EXPECT_LE(ordinary.ratio(ordinary.shares_held, ordinary.shares), 0.97);

  // A hopeless and a dominant robot among ordinary ones, few ties: most of
  // their lines end alike in every match.
  Calibration beside, extremes;
  calibrate({{6, 2, 10, 0.02, true},
             {6, 3, 10, 0.02, true},
             {5, 4, 10, 0.02, true},
             {6, 2, 5, 0.0, true},
             {7, 4, 20, 0.02, true}},
            1000, 100000, beside, extremes);
  beside.print("beside extremes");
  extremes.print("extremes");
  EXPECT_EQ(extremes.zero_width, 0u);
  EXPECT_GE(extremes.ratio(extremes.held, extremes.intervals), 0.93);
  EXPECT_GE(extremes.ratio(extremes.shares_held, extremes.shares), 0.93);
  EXPECT_GE(beside.ratio(beside.held, beside.intervals), 0.93);
  EXPECT_LE(beside.ratio(beside.held, beside.intervals), 0.97);
}

}  // namespace
}  // namespace zentorio
