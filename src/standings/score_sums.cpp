#include "standings/score_sums.h"

#include <algorithm>
#include <utility>

namespace zentorio {

PairSums& PairSums::operator+=(const PairSums& other) {
  matches += other.matches;
  runs += other.runs;
  a_points += other.a_points;
  b_points += other.b_points;
  aa += other.aa;
  bb += other.bb;
  ab += other.ab;
  a_run_squares += other.a_run_squares;
  b_run_squares += other.b_run_squares;
  return *this;
}

void TournamentSums::resize(std::size_t robots) {
  if (robots <= robots_) {
    return;
  }
  if (robots > stride_) {
    // Room for twice as many: robots found one at a time in a log move the sums a few times only.
    const std::size_t stride = std::max({robots, 2 * stride_, std::size_t{16}});
    std::vector<PairSums> cells(stride * stride);
    for (std::size_t a = 0; a < robots_; ++a) {
      for (std::size_t b = a; b < robots_; ++b) {
        cells[a * stride + b] = cells_[a * stride_ + b];
      }
    }
    cells_ = std::move(cells);
    stride_ = stride;
  }
  robots_ = robots;
}

const PairSums& TournamentSums::pair(std::size_t a, std::size_t b) const {
  return a <= b ? cells_[a * stride_ + b] : cells_[b * stride_ + a];
}

PairSums& TournamentSums::pair(std::size_t a, std::size_t b) {
  return a <= b ? cells_[a * stride_ + b] : cells_[b * stride_ + a];
}

void RunSums::clear() {
  robots_.clear();
  counts_.clear();
  std::fill(cells_.begin(), cells_.end(), Cell{});
  matches_ = 0;
}

std::size_t RunSums::local(std::uint32_t robot) {
  const auto found = std::find(robots_.begin(), robots_.end(), robot);
  if (found != robots_.end()) {
    return static_cast<std::size_t>(found - robots_.begin());
  }
  if (robots_.size() == stride_) {
    const std::size_t stride = stride_ * 2;
    std::vector<Cell> cells(stride * stride);
    for (std::size_t i = 0; i < stride_; ++i) {
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(i * stride_), stride_,
                  cells.begin() + static_cast<std::ptrdiff_t>(i * stride));
    }
    cells_ = std::move(cells);
    stride_ = stride;
  }
  robots_.push_back(robot);
  counts_.emplace_back();
  return robots_.size() - 1;
}

void RunSums::add_match(std::span<const MatchPoints> match) {
  ++matches_;
  // The matches of a run print its robots in the same order, as a rule: then
  // each robot's place in the match is its place in the run.
  bool in_place = match.size() <= robots_.size();
  for (std::size_t k = 0; in_place && k < match.size(); ++k) {
    in_place = robots_[k] == match[k].robot;
  }
  if (in_place) {
    // The cells and counts in locals: the sums stored are 64-bit words that
    // the compiler would otherwise take to change stride_ and the vectors.
    Cell* const cells = cells_.data();
    RobotCounts* const all_counts = counts_.data();
    const std::size_t stride = stride_;
    const std::size_t robots = match.size();
    for (std::size_t x = 0; x < robots; ++x) {
      RobotCounts& counts = all_counts[x];
      ++counts.games;
      counts.wins += match[x].wins;
      counts.ties += match[x].ties;
    }
    for (std::size_t x = 0; x < robots; ++x) {
      const std::int64_t pi = match[x].points;
      Cell* const row = cells + x * stride;
      for (std::size_t y = x; y < robots; ++y) {
        const std::int64_t pj = match[y].points;
        Cell c = row[y];
        ++c.matches;
        c.i += pi;
        c.j += pj;
        c.ii += pi * pi;
        c.jj += pj * pj;
        c.ij += pi * pj;
        row[y] = c;
      }
    }
    return;
  }
  locals_.clear();
  for (const MatchPoints& entry : match) {
    locals_.push_back(local(entry.robot));
    RobotCounts& counts = counts_[locals_.back()];
    ++counts.games;
    counts.wins += entry.wins;
    counts.ties += entry.ties;
  }
  for (std::size_t x = 0; x < match.size(); ++x) {
    for (std::size_t y = x; y < match.size(); ++y) {
      // Each cell is kept once, at the smaller local position.
      const bool swap = locals_[x] > locals_[y];
      const std::size_t i = swap ? locals_[y] : locals_[x];
      const std::size_t j = swap ? locals_[x] : locals_[y];
      const std::int64_t pi = swap ? match[y].points : match[x].points;
      const std::int64_t pj = swap ? match[x].points : match[y].points;
      Cell& c = cell(i, j);
      ++c.matches;
      c.i += pi;
      c.j += pj;
      c.ii += pi * pi;
      c.jj += pj * pj;
      c.ij += pi * pj;
    }
  }
}

void RunSums::add_to(TournamentSums& sums) const {
  for (std::size_t i = 0; i < robots_.size(); ++i) {
    for (std::size_t j = i; j < robots_.size(); ++j) {
      const Cell& c = cell(i, j);
      if (c.matches == 0) {
        continue;
      }
      PairSums run;
      run.matches = c.matches;
      run.runs = 1;
      const auto real = [](std::int64_t value) { return static_cast<double>(value); };
      run.a_points = real(c.i);
      run.b_points = real(c.j);
      const double n = real(static_cast<std::int64_t>(c.matches));
      run.a_run_squares = real(c.i) * real(c.i) / n;
      run.b_run_squares = real(c.j) * real(c.j) / n;
      if (c.matches > 1) {
        // The total of n matches varies n times as much as one match, whose
        // variance the unbiased estimate of the n matches gives:
        // n / (n - 1) x (sum of squares - sum x sum / n).
        const double scale = 1.0 / (n - 1.0);
        run.aa = scale * (n * real(c.ii) - real(c.i) * real(c.i));
        run.bb = scale * (n * real(c.jj) - real(c.j) * real(c.j));
        run.ab = scale * (n * real(c.ij) - real(c.i) * real(c.j));
      }
      const std::uint32_t a = robots_[i];
      const std::uint32_t b = robots_[j];
      if (a > b) {
        std::swap(run.a_points, run.b_points);
        std::swap(run.aa, run.bb);
        std::swap(run.a_run_squares, run.b_run_squares);
      }
      sums.pair(a, b) += run;
    }
  }
}

}  // namespace zentorio
