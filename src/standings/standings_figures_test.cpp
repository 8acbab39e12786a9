#include "standings/standings_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "standings/score_sums.h"
#include "standings/standings_reading.h"
#include "standings_bootstrap.h"
#include "temp_dir.h"
#include "text/text_reader.h"

namespace zentorio {
namespace {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - at_);
    bytes_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

StandingsResult standings_of_log(const std::string& log, PointsRule rule = {}) {
  ReadingSetup setup;
  setup.rule = rule;
  StandingsReading reading(setup);
  TextReader reader(std::make_unique<StringSource>(log));
  reading.read_log(reader);
  return standings_of(reading.finish(), rule);
}

// The likelihoods above the next agree with a plain stratified bootstrap on
// the recorded logs whose runs have 10 matches or more.
// A place under another rule is said only where it differs from the place the
// table shows: in names.log Sniper.r, shown 3rd (level on points per match
// with brook.r), is 3rd with 2 a win and 1 a tie too, and nothing is said of
// it; brook.r, shown 2nd, is 3rd counting wins alone.
TEST(StandingsFigures, SaysOtherPlacesOnlyWhereTheyDifferFromTheShownOne) {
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
  EXPECT_EQ(other_places("brook.r"), std::make_pair(std::size_t{2}, Places{{1, 3}}));
}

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

// A tournament of known strengths: every combination of `per_match` of the
// robots plays `matches` matches; a match is a tie of two of its robots with
// probability `tie`, else won by one with odds as its strength.
struct Simulated {
  StandingsTallies tallies;
  std::vector<double> truth;  // each robot's expected efficiency, percent
  // For each pair (a * robots + b), the points each expects in their lines together.
  std::vector<std::pair<double, double>> together;
};

Simulated simulate(std::mt19937_64& random, std::size_t robots, std::size_t per_match,
                   std::uint32_t matches, double tie) {
  std::vector<double> strength(robots);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (double& s : strength) {
    s = 0.3 + 2.7 * uniform(random);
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

// Over many seeded tournaments of 2, 3 and 4 robots a match, ties included,
// the 95 % intervals hold the true efficiency 93 % to 97 % of the time, and
// of the neighbours given 80 % to 90 %, the upper one is truly the better
// 75 % to 95 % of the time; the head-to-head intervals hold the true share
// 92 % to 97 % of the time.
TEST(StandingsFigures, IntervalsAndLikelihoodsAreCalibrated) {
  struct Shape {
    std::size_t robots, per_match;
    std::uint32_t matches;
  };
  const Shape shapes[] = {{6, 2, 10}, {6, 3, 10}, {7, 4, 10}, {8, 2, 20}, {5, 3, 5}};
  std::uint64_t intervals = 0, held = 0, likely = 0, truly = 0, shares = 0, shares_held = 0;
  for (int tournament = 0; tournament < 1500; ++tournament) {
    std::mt19937_64 random(static_cast<std::uint64_t>(tournament));
    const Shape& shape = shapes[tournament % 5];
    const Simulated simulated = simulate(random, shape.robots, shape.per_match, shape.matches, 0.2);
    const StandingsResult result = standings_of(simulated.tallies, {3, 1});
    const std::vector<std::size_t> order = standings_order(simulated.tallies.robots, {3, 1});
    for (std::size_t place = 0; place < order.size(); ++place) {
      const double truth = simulated.truth[order[place]];
      const RobotStanding& robot = result.robots[place];
      ++intervals;
      held += robot.low <= truth && truth <= robot.high ? 1 : 0;
      if (robot.above_next && *robot.above_next >= 0.8 && *robot.above_next < 0.9) {
        ++likely;
        truly += truth > simulated.truth[order[place + 1]] ? 1 : 0;
      }
    }
    for (const PairStanding& pair : result.pairs) {
      const auto [a, b] = simulated.together[order[pair.a] * shape.robots + order[pair.b]];
      const double truth = 100.0 * a / (a + b);
      ++shares;
      shares_held += pair.share && pair.low <= truth && truth <= pair.high ? 1 : 0;
    }
  }
  const double coverage = static_cast<double>(held) / static_cast<double>(intervals);
  const double hits = static_cast<double>(truly) / static_cast<double>(likely);
  const double share_coverage = static_cast<double>(shares_held) / static_cast<double>(shares);
  std::printf(
      "intervals %llu, held %.4f; likelihoods 80-90 %%: %llu, upper truly better %.4f; "
      "head-to-head intervals %llu, held %.4f\n",
      static_cast<unsigned long long>(intervals), coverage, static_cast<unsigned long long>(likely),
      hits, static_cast<unsigned long long>(shares), share_coverage);
  EXPECT_GE(coverage, 0.93);
  EXPECT_LE(coverage, 0.97);
  EXPECT_GE(likely, 200u);
  EXPECT_GE(hits, 0.75);
  EXPECT_LE(hits, 0.95);
  // The head-to-head shares' intervals, many of pairs that met in one run only.
  EXPECT_GE(share_coverage, 0.92);
  EXPECT_LE(share_coverage, 0.97);
}

}  // namespace
}  // namespace zentorio
