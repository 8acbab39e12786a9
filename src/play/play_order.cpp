#include "play/play_order.h"

#include <algorithm>
#include <set>
#include <utility>

namespace zentorio {

namespace {

// Once this few lines are left, every one of them is weighed at each choice;
// before, a sample of the lines of the robot that has played least.
constexpr std::size_t WEIGH_ALL_BELOW = 3000;
// Lines of that robot weighed at least for each choice.
constexpr int SAMPLE = 16;
// And at most, while none of those weighed keeps the robots within reach.
constexpr int MAX_SAMPLE = 4096;

// A small, fast generator of its own, so that an order is the same on every
// system for the same seed.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

// The greedy choice over the lines to play.
class EvenOrdering {
 public:
  EvenOrdering(const Batch& batch, const LineSet& done, std::uint64_t seed)
      : batch_(batch), random_(seed) {
    const std::size_t robots = batch.robot_names().size();
    played_.assign(robots, 0);
    total_.assign(robots, 0);
    std::vector<std::uint32_t> lines_of_robot(robots, 0);
    for (std::size_t line = 1; line <= batch.size(); ++line) {
      const LineRobots in = batch.robots(line);
      for (std::size_t i = 0; i < in.count; ++i) {
        ++total_[in.numbers[i]];
        if (done.contains(line)) {
          ++played_[in.numbers[i]];
        } else {
          ++lines_of_robot[in.numbers[i]];
        }
      }
      if (!done.contains(line)) {
        pending_.push_back(static_cast<std::uint32_t>(line));
      }
    }
    // The lines of each robot, as places in pending_, one block a robot.
    start_.assign(robots + 1, 0);
    for (std::size_t r = 0; r < robots; ++r) start_[r + 1] = start_[r] + lines_of_robot[r];
    length_.assign(robots, 0);
    places_.resize(start_[robots]);
    for (std::uint32_t place = 0; place < pending_.size(); ++place) {
      const LineRobots in = batch.robots(pending_[place]);
      for (std::size_t i = 0; i < in.count; ++i) {
        const std::uint32_t r = in.numbers[i];
        places_[start_[r] + length_[r]++] = place;
      }
    }
    taken_.assign(pending_.size(), false);
    for (std::uint32_t r = 0; r < robots; ++r) {
      if (length_[r] > 0) by_level_.insert({level(r), r});
    }
  }

  std::vector<std::uint32_t> order(const std::function<bool()>& stopped) {
    std::vector<std::uint32_t> order;
    order.reserve(pending_.size());
    for (std::size_t left = pending_.size(); left > 0; --left) {
      if (left % 4096 == 0 && stopped()) break;
      const std::uint32_t place = left <= WEIGH_ALL_BELOW ? best_of_all() : best_of_sample();
      take(place);
      order.push_back(pending_[place]);
    }
    return order;
  }

 private:
  double level(std::uint32_t robot) const {
    return static_cast<double>(played_[robot]) / static_cast<double>(total_[robot]);
  }

  // How a line would leave its robots: the highest level after it first,
  // then their sum; lower is better.
  std::pair<double, double> weight(std::uint32_t place) const {
    const LineRobots in = batch_.robots(pending_[place]);
    double highest = 0;
    double sum = 0;
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      const double after = static_cast<double>(played_[r] + 1) / static_cast<double>(total_[r]);
      highest = std::max(highest, after);
      sum += after;
    }
    return {highest, sum};
  }

  // Whether every robot of the line is within one line of the lowest level.
  bool within_reach(std::uint32_t place, double lowest) const {
    const LineRobots in = batch_.robots(pending_[place]);
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      if (static_cast<double>(played_[r]) > lowest * static_cast<double>(total_[r]) + 1.0 + 1e-9) {
        return false;
      }
    }
    return true;
  }

  std::uint32_t best_of_all() {
    if (rest_.empty()) {
      for (std::uint32_t place = 0; place < pending_.size(); ++place) {
        if (!taken_[place]) rest_.push_back(place);
      }
    }
    std::size_t best = 0;
    std::pair<double, double> best_weight{2, 1e300};
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      const auto w = weight(rest_[i]);
      if (w < best_weight) {
        best_weight = w;
        best = i;
      }
    }
    const std::uint32_t place = rest_[best];
    rest_.erase(rest_.begin() + static_cast<std::ptrdiff_t>(best));
    return place;
  }

  // A line of the robot that has played least, the best of a sample of them.
  std::uint32_t best_of_sample() {
    for (;;) {
      const std::uint32_t robot = by_level_.begin()->second;
      const double lowest = by_level_.begin()->first;
      std::optional<std::uint32_t> best;
      std::pair<double, double> best_weight{2, 1e300};
      bool reachable = false;
      for (int tries = 0; length_[robot] > 0 && tries < MAX_SAMPLE;) {
        const std::size_t at = start_[robot] + random_.below(length_[robot]);
        const std::uint32_t place = places_[at];
        if (taken_[place]) {  // taken through another robot: drop it here too
          places_[at] = places_[start_[robot] + --length_[robot]];
          continue;
        }
        ++tries;
        const auto w = weight(place);
        if (w < best_weight) {
          best_weight = w;
          best = place;
          reachable = within_reach(place, lowest);
        }
        if (tries >= SAMPLE && reachable) break;
      }
      if (best) return *best;
      by_level_.erase(by_level_.begin());  // every line of this robot is taken
    }
  }

  void take(std::uint32_t place) {
    taken_[place] = true;
    const LineRobots in = batch_.robots(pending_[place]);
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      by_level_.erase({level(r), r});
      ++played_[r];
      by_level_.insert({level(r), r});
    }
  }

  const Batch& batch_;
  SplitMix random_;
  std::vector<std::uint32_t> played_;
  std::vector<std::uint32_t> total_;
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> length_;
  std::vector<std::uint32_t> places_;
  std::vector<bool> taken_;
  std::vector<std::uint32_t> rest_;
  std::set<std::pair<double, std::uint32_t>> by_level_;
};

}  // namespace

PlayOrder PlayOrder::batch_order(const Batch& batch, const LineSet& done) {
  PlayOrder order;
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    if (!done.contains(line)) order.order_.push_back(static_cast<std::uint32_t>(line));
  }
  order.order_.shrink_to_fit();
  return order;
}

PlayOrder PlayOrder::even(const Batch& batch, const LineSet& done, std::uint64_t seed,
                          const std::function<bool()>& stopped) {
  PlayOrder order;
  for (const std::uint32_t line : EvenOrdering(batch, done, seed).order(stopped)) {
    order.order_.push_back(line);
  }
  order.order_.shrink_to_fit();
  return order;
}

std::optional<std::size_t> PlayOrder::next() {
  if (!given_back_.empty()) {
    const std::size_t line = given_back_.front();
    given_back_.pop_front();
    return line;
  }
  if (position_ == order_.size()) {
    return std::nullopt;
  }
  return order_[position_++];
}

void PlayOrder::give_back(std::size_t line) { given_back_.push_back(line); }

}  // namespace zentorio
