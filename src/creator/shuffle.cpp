#include "creator/shuffle.h"

namespace zentorio {

ShuffledDraw::ShuffledDraw(const std::vector<Combination>& table, std::uint64_t seed)
    : remaining_(table), generator_(seed) {}

Combination ShuffledDraw::next() {
  std::uniform_int_distribution<std::size_t> draw(0, remaining_.size() - 1);
  const std::size_t drawn = draw(generator_);
  const Combination entry = remaining_[drawn];
  // The last remaining entry takes the drawn one's place: what is left is the
  // same set as after moving the tail down, and every entry stays equally
  // likely at the next draw, at one move a line instead of thousands.
  remaining_[drawn] = remaining_.back();
  remaining_.pop_back();
  return entry;
}

std::uint64_t clock_seed(Clock& clock) {
  return static_cast<std::uint64_t>(clock.wall_nanoseconds());
}

}  // namespace zentorio
