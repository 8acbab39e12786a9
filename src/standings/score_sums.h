// How sure the standings are, summed as the matches come: within each run (a
// line of the schedule: fixed robots, m matches) the sums of the robots'
// points per match, their squares and products; at the run's end its
// covariances, m times those of one match, go into the tournament's sums.
// Memory grows with the robots of a run, never with its matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentorio {

/// What a robot took in one match.
struct MatchPoints {
  std::uint32_t robot = 0;  ///< its position among the tournament's robots
  std::int64_t points = 0;  ///< whole points: the sums of a run are exact
  std::uint32_t wins = 0;   ///< what its wins grew by
  std::uint32_t ties = 0;   ///< what its ties grew by
};

/// One robot's counts.
struct RobotCounts {
  std::uint32_t games = 0;
  std::uint32_t wins = 0;
  std::uint32_t ties = 0;
  bool operator==(const RobotCounts&) const = default;
};

/// The sums of two robots a and b (a <= b) over the matches they played
/// together; with a == b, those of one robot over all its matches.
struct PairSums {
  std::uint64_t matches = 0;
  std::uint64_t runs = 0;  ///< the runs those matches came in
  double a_points = 0;     ///< what a took in them
  double b_points = 0;     ///< what b took in them
  /// Over the runs, the estimated covariances of the two totals given the
  /// schedule: the runs' (n / (n - 1)) x centred sums of squares and products.
  double aa = 0;
  double bb = 0;
  double ab = 0;
  /// Over the runs, each run's total of a squared over its matches (and of b):
  /// with the points a win gives, they tell how far a win and a loss lie from
  /// each run's mean, which sets the intervals' floor where a run's matches all
  /// ended alike.
  double a_run_squares = 0;
  double b_run_squares = 0;
  PairSums& operator+=(const PairSums& other);
};

/// The tournament's sums: one PairSums for every pair of its robots.
class TournamentSums {
 public:
  explicit TournamentSums(std::size_t robots = 0) { resize(robots); }
  /// Makes room for `robots` robots; those already there keep their sums.
  void resize(std::size_t robots);
  std::size_t robots() const { return robots_; }
  /// The sums of a and b, in either order.
  const PairSums& pair(std::size_t a, std::size_t b) const;
  PairSums& pair(std::size_t a, std::size_t b);

 private:
  std::size_t robots_ = 0;
  std::size_t stride_ = 0;
  std::vector<PairSums> cells_;  // row a, column b >= a, of stride_ x stride_
};

/// One run's matches as they come.
class RunSums {
 public:
  /// Forgets the run before.
  void clear();
  /// Adds a match: each robot in it with its points.
  void add_match(std::span<const MatchPoints> match);
  /// The matches added since clear().
  std::uint32_t matches() const { return matches_; }
  /// The robots of the run, in the order they first played.
  const std::vector<std::uint32_t>& robots() const { return robots_; }
  /// Their games, wins and ties in the run, in the same order.
  const std::vector<RobotCounts>& counts() const { return counts_; }
  /// Adds the run to `sums`: each pair's matches, points and covariances. A
  /// pair with a single match adds no covariance: one match cannot tell it.
  void add_to(TournamentSums& sums) const;

 private:
  struct Cell {
    std::uint64_t matches = 0;
    std::int64_t i = 0, j = 0, ii = 0, jj = 0, ij = 0;
  };
  std::size_t local(std::uint32_t robot);
  Cell& cell(std::size_t i, std::size_t j) { return cells_[i * stride_ + j]; }
  const Cell& cell(std::size_t i, std::size_t j) const { return cells_[i * stride_ + j]; }

  std::vector<std::uint32_t> robots_;
  std::vector<RobotCounts> counts_;
  // A square of stride_ x stride_ cells (a match of the simulator has at most
  // four robots; a stranger log makes it grow).
  std::size_t stride_ = 4;
  std::vector<Cell> cells_ = std::vector<Cell>(16);
  std::vector<std::size_t> locals_;
  std::uint32_t matches_ = 0;
};

}  // namespace zentorio
