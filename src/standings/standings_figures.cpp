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

// The places each robot shares, by roster position: first, 1 + the robots
// strictly above it; last, first + the robots level with it.
std::vector<std::pair<std::size_t, std::size_t>> shared_places(
    const std::vector<RobotCounts>& robots, PointsRule rule) {
  const bool equal = same_games(robots);
  std::vector<std::pair<std::size_t, std::size_t>> places(robots.size(), {1, 1});
  for (std::size_t i = 0; i < robots.size(); ++i) {
    const std::uint64_t pi = points_of(robots[i], rule);
    for (std::size_t j = 0; j < robots.size(); ++j) {
      if (j == i) {
        continue;
      }
      const std::uint64_t pj = points_of(robots[j], rule);
      const bool above = equal ? pj > pi : higher_rate(pj, robots[j].games, pi, robots[i].games);
      const bool below = equal ? pj < pi : higher_rate(pi, robots[i].games, pj, robots[j].games);
      places[i].first += above ? 1 : 0;
      places[i].second += below ? 0 : 1;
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

// The pseudo-matches a total's variance is given, as Agresti and Caffo add to
// each of two proportions: one won and one lost. A line whose matches all
// ended alike for a robot tells no spread, yet 0 wins of 40 do not prove that
// the robot never wins. (Simulated tournaments hold the intervals to 95 %
// with this weight; z^2, as for a single proportion, makes them too wide.)
constexpr double PSEUDO_MATCHES = 2.0;

// The variance of a total of `points` over `matches` matches, in runs whose
// squared totals over their matches sum to `run_squares`, that the
// pseudo-matches add: spread over the runs by their matches, each pseudo-win
// (`top` points) and pseudo-loss (none) lies as far from its run's mean as it
// does. Small beside the matches' own spread once a robot's lines vary; what
// remains where they do not.
double pseudo_variance(std::uint64_t matches, double points, double run_squares, double top) {
  if (matches == 0) {
    return 0.0;
  }
  const double n = static_cast<double>(matches);
  // Over the runs, the sum of m x (mean^2 + (top - mean)^2).
  const double spread = top * top * n - 2.0 * top * points + 2.0 * run_squares;
  return 0.5 * PSEUDO_MATCHES * std::max(0.0, spread) / n;
}

// The points obtainable from one match: a win's, or 1 where a win gives none.
double win_points(PointsRule rule) { return rule.win > 0 ? rule.win : 1.0; }

// The most points one match gives.
double top_points(PointsRule rule) {
  return std::max(win_points(rule), static_cast<double>(rule.tie));
}

// A robot's points per match as a share of a win's, with what its interval
// and the likelihood of being above the next are worked out from.
struct RobotRate {
  double rate = 0;
  double scale = 0;     // 1 / (win x games)
  double variance = 0;  // of the total, pseudo-matches included
};

RobotRate rate_of(const StandingsTallies& tallies, std::size_t at, PointsRule rule) {
  const RobotCounts& counts = tallies.robots[at];
  RobotRate rate;
  if (counts.games == 0) {
    return rate;
  }
  rate.scale = 1.0 / (win_points(rule) * counts.games);
  rate.rate = static_cast<double>(points_of(counts, rule)) * rate.scale;
  const PairSums& own = tallies.sums.pair(at, at);
  rate.variance = std::max(0.0, own.aa) +
                  pseudo_variance(own.matches, own.a_points, own.a_run_squares, top_points(rule));
  return rate;
}

// The robot at roster position `at`: its counts, and its efficiency with the
// 95 % interval of it.
RobotStanding robot_figures(const StandingsTallies& tallies, std::size_t at, PointsRule rule,
                            const RobotRate& rate) {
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
    const PairSums& own = tallies.sums.pair(at, at);
    const double sd = std::sqrt(rate.variance) * rate.scale;
    const double point = interval_point(own.matches, own.runs);
    robot.efficiency = 100.0 * rate.rate;
    robot.low = clamp_percent(100.0 * (rate.rate - point * sd));
    robot.high = clamp_percent(100.0 * (rate.rate + point * sd));
  }
  return robot;
}

// The likelihood that robot `a` is truly above robot `b`, the next below it.
double above_next(const StandingsTallies& tallies, std::size_t a, std::size_t b,
                  const RobotRate& upper, const RobotRate& lower) {
  const double difference = upper.rate - lower.rate;
  // The matches' own spread, which the plain stratified bootstrap also
  // sees: a robot that told some spread is compared by it. Only where
  // neither robot's matches varied in any line do the pseudo-matches give
  // the spread, so that a difference nothing measured is not called sure.
  double apart = tallies.sums.pair(a, a).aa * upper.scale * upper.scale +
                 tallies.sums.pair(b, b).aa * lower.scale * lower.scale -
                 2.0 * tallies.sums.pair(a, b).ab * upper.scale * lower.scale;
  if (apart <= 1e-15) {
    apart = upper.variance * upper.scale * upper.scale + lower.variance * lower.scale * lower.scale;
  }
  if (apart > 1e-15) {
    return normal_cdf(difference / std::sqrt(apart));
  }
  if (difference > 0) {
    return 1.0;  // neither robot played a match
  }
  return 0.5;
}

using SharedPlaces = std::vector<std::pair<std::size_t, std::size_t>>;

// By place in `order`, the places under the other rules that do not overlap
// the places under `rule` (`own`): where they overlap, the two differ by a
// tie-break alone.
std::vector<std::vector<OtherPlace>> other_places(const std::vector<RobotCounts>& robots,
                                                  PointsRule rule,
                                                  const std::vector<std::size_t>& order,
                                                  const SharedPlaces& own) {
  std::vector<std::vector<OtherPlace>> by_place(order.size());
  for (const PointsRule& other : OTHER_RULES) {
    if (other == rule) {
      continue;
    }
    const SharedPlaces places = shared_places(robots, other);
    for (std::size_t place = 0; place < order.size(); ++place) {
      const auto [first, last] = places[order[place]];
      const auto [own_first, own_last] = own[order[place]];
      if (last < own_first || first > own_last) {
        by_place[place].push_back({other, first, last});
      }
    }
  }
  return by_place;
}

// Every robot in standings order with all its figures.
std::vector<RobotStanding> robots_by_place(const StandingsTallies& tallies,
                                           const std::vector<std::size_t>& order, PointsRule rule) {
  std::vector<RobotRate> rates;
  for (const std::size_t at : order) {
    rates.push_back(rate_of(tallies, at, rule));
  }
  const SharedPlaces own = shared_places(tallies.robots, rule);
  std::vector<std::vector<OtherPlace>> others = other_places(tallies.robots, rule, order, own);
  std::vector<RobotStanding> robots;
  for (std::size_t place = 0; place < order.size(); ++place) {
    RobotStanding robot = robot_figures(tallies, order[place], rule, rates[place]);
    if (place + 1 < order.size()) {
      robot.above_next =
          above_next(tallies, order[place], order[place + 1], rates[place], rates[place + 1]);
    }
    robot.first_place = own[order[place]].first;
    robot.last_place = own[order[place]].second;
    robot.other_places = std::move(others[place]);
    robots.push_back(std::move(robot));
  }
  return robots;
}

// The head to head of the robots at places `i` < `j`: the share of the
// points the two took together, with its interval.
PairStanding pair_standing(const StandingsTallies& tallies, const std::vector<std::size_t>& order,
                           std::size_t i, std::size_t j, double top) {
  const PairSums& sums = tallies.sums.pair(order[i], order[j]);
  // The sums hold the lower roster position as `a`.
  const bool flipped = order[i] > order[j];
  const double a = flipped ? sums.b_points : sums.a_points;
  const double b = flipped ? sums.a_points : sums.b_points;
  const double a_squares = flipped ? sums.b_run_squares : sums.a_run_squares;
  const double b_squares = flipped ? sums.a_run_squares : sums.b_run_squares;
  const double aa =
      (flipped ? sums.bb : sums.aa) + pseudo_variance(sums.matches, a, a_squares, top);
  const double bb =
      (flipped ? sums.aa : sums.bb) + pseudo_variance(sums.matches, b, b_squares, top);
  PairStanding pair{i, j, static_cast<std::uint32_t>(sums.matches), std::nullopt, 0, 0};
  if (a + b > 0) {
    // The delta method: the share s = A / (A + B) varies as A - s (A + B) does.
    const double share = a / (a + b);
    const double variance =
        ((1 - share) * (1 - share) * aa + share * share * bb - 2 * share * (1 - share) * sums.ab) /
        ((a + b) * (a + b));
    const double sd = std::sqrt(std::max(0.0, variance));
    pair.share = 100.0 * share;
    const double point = interval_point(sums.matches, sums.runs);
    pair.low = clamp_percent(100.0 * (share - point * sd));
    pair.high = clamp_percent(100.0 * (share + point * sd));
  }
  return pair;
}

// Every pair that played together, by places.
std::vector<PairStanding> pair_standings(const StandingsTallies& tallies,
                                         const std::vector<std::size_t>& order, PointsRule rule) {
  std::vector<PairStanding> pairs;
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      if (tallies.sums.pair(order[i], order[j]).matches != 0) {
        pairs.push_back(pair_standing(tallies, order, i, j, top_points(rule)));
      }
    }
  }
  return pairs;
}

// The efficiencies over the play, in the standings' order.
std::vector<ProgressPoint> progress_of(const StandingsTallies& tallies,
                                       const std::vector<std::size_t>& order, PointsRule rule) {
  std::vector<ProgressPoint> progress;
  for (const CountsAfter& after : tallies.progress) {
    ProgressPoint point;
    point.runs = after.runs;
    for (const std::size_t at : order) {
      // A robot the stretch had not yet seen has no counts there.
      const RobotCounts& counts = at < after.robots.size() ? after.robots[at] : RobotCounts{};
      if (counts.games == 0) {
        point.efficiency.push_back(std::nullopt);
      } else {
        point.efficiency.push_back(100.0 * static_cast<double>(points_of(counts, rule)) /
                                   (win_points(rule) * counts.games));
      }
    }
    progress.push_back(std::move(point));
  }
  return progress;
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
  result.robots = robots_by_place(tallies, order, rule);
  result.pairs = pair_standings(tallies, order, rule);
  result.progress = progress_of(tallies, order, rule);
  return result;
}

}  // namespace zentorio
