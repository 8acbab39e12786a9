#include "standings/standings_figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zentorio {

namespace {

// The two-sided 95 % point of the standard normal distribution.
constexpr double Z95 = 1.959963984540054;

std::uint64_t points_of(const RobotCounts& robot, PointsRule rule) {
  return std::uint64_t{rule.win} * robot.wins + std::uint64_t{rule.tie} * robot.ties;
}

bool same_games(const std::vector<RobotCounts>& robots) {
  return std::all_of(robots.begin(), robots.end(),
                     [&](const RobotCounts& r) { return r.games == robots.front().games; });
}

// Points per match, compared without division: a / ga > b / gb.
bool higher_rate(std::uint64_t a, std::uint32_t ga, std::uint64_t b, std::uint32_t gb) {
  if (ga == 0 || gb == 0) {
    return ga != 0 && gb == 0;  // a robot with matches stands above one without
  }
  return static_cast<unsigned __int128>(a) * gb > static_cast<unsigned __int128>(b) * ga;
}

// 1 + the robots strictly above each robot, by roster position.
std::vector<std::size_t> competition_places(const std::vector<RobotCounts>& robots,
                                            PointsRule rule) {
  const bool equal = same_games(robots);
  std::vector<std::size_t> places(robots.size(), 1);
  for (std::size_t i = 0; i < robots.size(); ++i) {
    for (std::size_t j = 0; j < robots.size(); ++j) {
      const std::uint64_t pi = points_of(robots[i], rule);
      const std::uint64_t pj = points_of(robots[j], rule);
      const bool above = equal ? pj > pi : higher_rate(pj, robots[j].games, pi, robots[i].games);
      places[i] += above ? 1 : 0;
    }
  }
  return places;
}

double clamp_percent(double value) { return std::clamp(value, 0.0, 100.0); }

// The two-sided 95 % point of Student's t with the degrees of freedom of a
// variance estimated from `matches` matches in `runs` runs (each run's mean
// is its own): wider than the normal one where few matches tell the spread,
// as for two robots that met in one run only (the Cornish-Fisher expansion,
// close enough from 3 degrees on).
double interval_point(std::uint64_t matches, std::uint64_t runs) {
  const double df = std::max(3.0, static_cast<double>(matches) - static_cast<double>(runs));
  const double z = Z95;
  const double z3 = z * z * z;
  const double z5 = z3 * z * z;
  return z + (z3 + z) / (4 * df) + (5 * z5 + 16 * z3 + 3 * z) / (96 * df * df);
}

}  // namespace

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

std::vector<std::size_t> standings_order(const std::vector<RobotCounts>& robots, PointsRule rule) {
  std::vector<std::size_t> order(robots.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (same_games(robots)) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return points_of(robots[a], rule) > points_of(robots[b], rule);
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return higher_rate(points_of(robots[a], rule), robots[a].games, points_of(robots[b], rule),
                         robots[b].games);
    });
  }
  return order;
}

StandingsResult standings_of(const StandingsTallies& tallies, PointsRule rule) {
  StandingsResult result;
  result.rule = rule;
  result.notes = tallies.notes;
  result.duplicates = tallies.duplicates;
  const std::vector<std::size_t> order = standings_order(tallies.robots, rule);
  const double win = rule.win > 0 ? rule.win : 1.0;  // the points obtainable from one match
  // Each robot's points per match as a share of a win's, and the variance of
  // that share.
  std::vector<double> rate(order.size());
  std::vector<double> scale(order.size());  // 1 / (win x games)
  for (std::size_t place = 0; place < order.size(); ++place) {
    const std::size_t at = order[place];
    const RobotCounts& counts = tallies.robots[at];
    RobotStanding robot;
    robot.name = tallies.names[at];
    robot.games = counts.games;
    robot.wins = counts.wins;
    robot.ties = counts.ties;
    robot.losses = counts.games - counts.wins - counts.ties;
    robot.points = points_of(counts, rule);
    robot.planned_games = tallies.planned.empty() ? 0 : tallies.planned[at];
    if (counts.games > 0) {
      scale[place] = 1.0 / (win * counts.games);
      rate[place] = static_cast<double>(robot.points) * scale[place];
      const PairSums& own = tallies.sums.pair(at, at);
      const double sd = std::sqrt(std::max(0.0, own.aa)) * scale[place];
      const double point = interval_point(own.matches, own.runs);
      robot.efficiency = 100.0 * rate[place];
      robot.low = clamp_percent(100.0 * (rate[place] - point * sd));
      robot.high = clamp_percent(100.0 * (rate[place] + point * sd));
    }
    result.robots.push_back(std::move(robot));
  }
  for (std::size_t place = 0; place + 1 < order.size(); ++place) {
    const std::size_t a = order[place];
    const std::size_t b = order[place + 1];
    const double difference = rate[place] - rate[place + 1];
    const double variance = tallies.sums.pair(a, a).aa * scale[place] * scale[place] +
                            tallies.sums.pair(b, b).aa * scale[place + 1] * scale[place + 1] -
                            2.0 * tallies.sums.pair(a, b).ab * scale[place] * scale[place + 1];
    double above = 0.5;
    if (variance > 1e-15) {
      above = normal_cdf(difference / std::sqrt(variance));
    } else if (difference > 0) {
      above = 1.0;  // nothing varied: the order is what every replay gives
    }
    result.robots[place].above_next = above;
  }
  // Places under the other rules, where they differ both from the place under
  // this one (level robots share it) and from the place the table shows.
  const std::vector<std::size_t> own = competition_places(tallies.robots, rule);
  for (const PointsRule& other : OTHER_RULES) {
    if (other == rule) {
      continue;
    }
    const std::vector<std::size_t> places = competition_places(tallies.robots, other);
    for (std::size_t place = 0; place < order.size(); ++place) {
      if (places[order[place]] != own[order[place]] && places[order[place]] != place + 1) {
        result.robots[place].other_places.push_back({other, places[order[place]]});
      }
    }
  }
  // Every pair's share of the points the two took together.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      const PairSums& sums = tallies.sums.pair(order[i], order[j]);
      if (sums.matches == 0) {
        continue;
      }
      const bool flipped = order[i] > order[j];
      const double a = flipped ? sums.b_points : sums.a_points;
      const double b = flipped ? sums.a_points : sums.b_points;
      const double aa = flipped ? sums.bb : sums.aa;
      const double bb = flipped ? sums.aa : sums.bb;
      PairStanding pair{i, j, static_cast<std::uint32_t>(sums.matches), std::nullopt, 0, 0};
      if (a + b > 0) {
        // The delta method: the share s = A / (A + B) varies as A - s (A + B) does.
        const double share = a / (a + b);
        const double variance = ((1 - share) * (1 - share) * aa + share * share * bb -
                                 2 * share * (1 - share) * sums.ab) /
                                ((a + b) * (a + b));
        const double sd = std::sqrt(std::max(0.0, variance));
        pair.share = 100.0 * share;
        const double point = interval_point(sums.matches, sums.runs);
        pair.low = clamp_percent(100.0 * (share - point * sd));
        pair.high = clamp_percent(100.0 * (share + point * sd));
      }
      result.pairs.push_back(pair);
    }
  }
  // The efficiencies over the play, in the standings' order.
  for (const CountsAfter& after : tallies.progress) {
    ProgressPoint point;
    point.runs = after.runs;
    for (const std::size_t at : order) {
      const RobotCounts& counts = at < after.robots.size() ? after.robots[at] : RobotCounts{};
      if (counts.games == 0) {
        point.efficiency.push_back(std::nullopt);
      } else {
        point.efficiency.push_back(100.0 * static_cast<double>(points_of(counts, rule)) /
                                   (win * counts.games));
      }
    }
    result.progress.push_back(std::move(point));
  }
  return result;
}

}  // namespace zentorio
