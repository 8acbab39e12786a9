#include "play/play_order.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace zentorio {

namespace {

// The lines a pool holds at most: enough that each robot of the largest
// tournament has more than a thousand lines in it to choose from, few enough
// that it stays small for the whole play.
constexpr std::size_t POOL_LINES = 1 << 15;
// Once the batch file has no more lines to draw and this few are left in the
// pool, every one of them is weighed at each choice; before, a sample of the
// lines of the robot that has played least.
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

// The numbers 0 to count - 1, each once, scrambled: a Feistel network over the
// smallest even number of bits that holds them, its values beyond count
// skipped by walking on. It holds nothing but its keys.
class Scramble {
 public:
  Scramble(std::uint64_t count, std::uint64_t seed) : count_(count) {
    while ((std::uint64_t{1} << (2 * half_bits_)) < count) ++half_bits_;
    SplitMix random(seed);
    for (std::uint64_t& key : keys_) key = random.next();
  }
  /// The place of `index` in the scrambled order.
  std::uint64_t operator()(std::uint64_t index) const {
    do {
      index = round_trip(index);
    } while (index >= count_);
    return index;
  }

 private:
  std::uint64_t round_trip(std::uint64_t value) const {
    const std::uint64_t mask = (std::uint64_t{1} << half_bits_) - 1;
    std::uint64_t left = value >> half_bits_;
    std::uint64_t right = value & mask;
    for (const std::uint64_t key : keys_) {
      std::uint64_t mixed = (right + key) * 0xBF58476D1CE4E5B9ULL;
      mixed ^= mixed >> 29;
      const std::uint64_t next = left ^ (mixed & mask);
      left = right;
      right = next;
    }
    return (left << half_bits_) | right;
  }

  std::uint64_t count_;
  unsigned half_bits_ = 1;
  std::uint64_t keys_[4]{};
};

}  // namespace

// The lines of an even order: a pool drawn from the lines left in a scrambled
// order, and the greedy choice among them. Each robot's lines in the pool are
// kept in a list of its own, so that the lines of the robot that has played
// least are found at once.
class EvenPool {
  struct Weight {
    double highest = 0;
    double sum = 0;
    static Weight worst() { return {std::numeric_limits<double>::max(), 0}; }
    auto operator<=>(const Weight&) const = default;
  };

 public:
  EvenPool(const Batch& batch, const LineSet& done, std::uint64_t seed)
      : batch_(batch), random_(seed), scramble_(batch.size(), seed ^ 0x5DEECE66DULL) {
    const std::size_t robots = batch.robot_names().size();
    played_.assign(robots, 0);
    total_.assign(robots, 0);
    left_.assign(robots, 0);
    std::size_t pending = 0;
    for (std::size_t line = 1; line <= batch.size(); ++line) {
      const LineRobots in = batch.robots(line);
      const bool played = done.contains(line);
      pending += !played;
      for (std::size_t i = 0; i < in.count; ++i) {
        ++total_[in.numbers[i]];
        ++(played ? played_ : left_)[in.numbers[i]];
      }
    }
    for (std::uint32_t r = 0; r < robots; ++r) {
      if (left_[r] > 0) by_level_.insert({level(r), r});
    }
    const std::size_t slots = std::min(pending, POOL_LINES);
    lines_.assign(slots, 0);
    entries_.assign(slots * 4, 0);
    dense_place_.assign(slots, 0);
    dense_.reserve(slots);
    members_.resize(robots);
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
      const std::size_t line = draw(done);
      if (line == 0) break;
      put(slot, line);
    }
  }

  /// The best line of the pool, taken out of it (not counted as handed out
  /// until count()); 0 when no line is left.
  std::size_t take(const LineSet& done) {
    if (dense_.empty()) return 0;
    const std::uint32_t slot =
        drawn_all() && dense_.size() <= WEIGH_ALL_BELOW ? best_of_all() : best_of_sample();
    const std::size_t line = lines_[slot];
    remove(slot);
    if (const std::size_t drawn = draw(done); drawn != 0) put(slot, drawn);
    return line;
  }

  /// Counts `line` as handed out.
  void count(std::size_t line) {
    const LineRobots in = batch_.robots(line);
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      by_level_.erase({level(r), r});
      ++played_[r];
      if (--left_[r] > 0) by_level_.insert({level(r), r});
    }
  }

 private:
  double level(std::uint32_t robot) const {
    return static_cast<double>(played_[robot]) / static_cast<double>(total_[robot]);
  }

  bool drawn_all() const { return drawn_ == batch_.size(); }

  // The next line not played of the scrambled order; 0 when none is left.
  std::size_t draw(const LineSet& done) {
    while (!drawn_all()) {
      const std::size_t line = scramble_(drawn_++) + 1;
      if (!done.contains(line)) return line;
    }
    return 0;
  }

  void put(std::uint32_t slot, std::size_t line) {
    lines_[slot] = static_cast<std::uint32_t>(line);
    const LineRobots in = batch_.robots(line);
    for (std::uint32_t i = 0; i < in.count; ++i) {
      std::vector<std::uint32_t>& members = members_[in.numbers[i]];
      entries_[slot * 4 + i] = static_cast<std::uint32_t>(members.size());
      members.push_back(slot * 4 + i);
    }
    dense_place_[slot] = static_cast<std::uint32_t>(dense_.size());
    dense_.push_back(slot);
  }

  void remove(std::uint32_t slot) {
    const LineRobots in = batch_.robots(lines_[slot]);
    for (std::uint32_t i = 0; i < in.count; ++i) {
      std::vector<std::uint32_t>& members = members_[in.numbers[i]];
      const std::uint32_t place = entries_[slot * 4 + i];
      members[place] = members.back();
      entries_[members[place]] = place;
      members.pop_back();
    }
    const std::uint32_t place = dense_place_[slot];
    dense_[place] = dense_.back();
    dense_place_[dense_[place]] = place;
    dense_.pop_back();
    lines_[slot] = 0;
  }

  // How a line would leave its robots: the highest level after it first,
  // then the sum of their levels; lower is better.
  Weight weight(std::uint32_t slot) const {
    const LineRobots in = batch_.robots(lines_[slot]);
    Weight weight;
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      const double after = static_cast<double>(played_[r] + 1) / static_cast<double>(total_[r]);
      weight.highest = std::max(weight.highest, after);
      weight.sum += after;
    }
    return weight;
  }

  // Whether every robot of the line is within one line of the lowest level.
  bool within_reach(std::uint32_t slot, double lowest) const {
    const LineRobots in = batch_.robots(lines_[slot]);
    for (std::size_t i = 0; i < in.count; ++i) {
      const std::uint32_t r = in.numbers[i];
      if (static_cast<double>(played_[r]) > lowest * static_cast<double>(total_[r]) + 1.0 + 1e-9) {
        return false;
      }
    }
    return true;
  }

  std::uint32_t best_of_all() const {
    std::uint32_t best = dense_.front();
    Weight best_weight = Weight::worst();
    for (const std::uint32_t slot : dense_) {
      const auto w = weight(slot);
      if (w < best_weight) {
        best_weight = w;
        best = slot;
      }
    }
    return best;
  }

  // A line of the robot that has played least, the best of a sample of them.
  std::uint32_t best_of_sample() {
    for (const auto& [lowest, robot] : by_level_) {
      const std::vector<std::uint32_t>& members = members_[robot];
      if (members.empty()) continue;  // its lines are still to be drawn, or held back
      std::uint32_t best = members.front() / 4;
      Weight best_weight = Weight::worst();
      bool reachable = false;
      for (int tries = 0; tries < MAX_SAMPLE; ++tries) {
        const std::uint32_t slot = members[random_.below(members.size())] / 4;
        const auto w = weight(slot);
        if (w < best_weight) {
          best_weight = w;
          best = slot;
          reachable = within_reach(slot, lowest);
        }
        if (tries + 1 >= SAMPLE && reachable) break;
      }
      return best;
    }
    return dense_.front();  // not reached: a line in the pool has a robot with lines left
  }

  const Batch& batch_;
  SplitMix random_;
  Scramble scramble_;
  std::size_t drawn_ = 0;  ///< the places of the scrambled order drawn
  std::vector<std::uint32_t> played_;
  std::vector<std::uint32_t> total_;
  std::vector<std::uint32_t> left_;  ///< lines not handed out, of each robot
  std::set<std::pair<double, std::uint32_t>> by_level_;
  /// The pool: the line in each slot (0: none), the slots in use, and where
  /// each is among them.
  std::vector<std::uint32_t> lines_;
  std::vector<std::uint32_t> dense_;
  std::vector<std::uint32_t> dense_place_;
  /// Each robot's lines in the pool, as slot * 4 + its place in the line; and
  /// for each of those, where it is in its robot's list.
  std::vector<std::vector<std::uint32_t>> members_;
  std::vector<std::uint32_t> entries_;
};

PlayOrder::PlayOrder(const Batch& batch, const LineSet& done)
    : batch_(&batch), done_(done), left_(batch.size() - done.count()) {}

PlayOrder::PlayOrder(PlayOrder&&) noexcept = default;
PlayOrder& PlayOrder::operator=(PlayOrder&&) noexcept = default;
PlayOrder::~PlayOrder() = default;

PlayOrder PlayOrder::batch_order(const Batch& batch, const LineSet& done) {
  return PlayOrder(batch, done);
}

PlayOrder PlayOrder::even(const Batch& batch, const LineSet& done, std::uint64_t seed) {
  PlayOrder order(batch, done);
  order.pool_ = std::make_unique<EvenPool>(batch, done, seed);
  return order;
}

std::size_t PlayOrder::draw() {
  if (pool_) return pool_->take(done_);
  while (cursor_ < batch_->size()) {
    if (!done_.contains(++cursor_)) return cursor_;
  }
  return 0;
}

RobotOrder PlayOrder::order_of(std::size_t line) const { return robot_order(batch_->robots(line)); }

void PlayOrder::hand_out(std::size_t line, bool count, std::int64_t now) {
  spacing_.started(order_of(line), now);
  --left_;
  if (count && pool_) pool_->count(line);
}

std::optional<std::size_t> PlayOrder::next(std::int64_t now) {
  // The lines held back or given back first: the oldest that may start.
  auto chosen = held_.end();
  for (auto at = held_.begin(); at != held_.end(); ++at) {
    if (spacing_.may_start(at->first, now) &&
        (chosen == held_.end() || at->second.front().sequence < chosen->second.front().sequence)) {
      chosen = at;
    }
  }
  if (chosen != held_.end()) {
    const Held held = chosen->second.front();
    chosen->second.pop_front();
    if (chosen->second.empty()) held_.erase(chosen);
    hand_out(held.line, !held.counted, now);
    return held.line;
  }
  for (;;) {
    const std::size_t line = draw();
    if (line == 0) return std::nullopt;
    const RobotOrder order = order_of(line);
    if (!held_.contains(order) && spacing_.may_start(order, now)) {
      hand_out(line, true, now);
      return line;
    }
    held_[order].push_back(Held{line, false, sequence_++});
  }
}

void PlayOrder::ended(std::size_t line, std::int64_t now) { spacing_.ended(order_of(line), now); }

void PlayOrder::give_back(std::size_t line, std::int64_t now) {
  // Its run may have started on the place that failed.
  spacing_.ended(order_of(line), now);
  held_[order_of(line)].push_back(Held{line, true, sequence_++});
  ++left_;
}

std::optional<std::int64_t> PlayOrder::held_until() const {
  if (held_.empty()) return std::nullopt;
  std::int64_t first = 0;
  for (const auto& [order, lines] : held_) {
    std::int64_t at = spacing_.free_at(order);
    if (at == -1) at = 1;  // it may start now
    if (at != 0 && (first == 0 || at < first)) first = at;
  }
  return first;
}

}  // namespace zentorio
