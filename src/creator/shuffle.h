// The random order of the 4-robot combinations: every entry of the combination
// table is drawn once, each remaining entry equally likely at every draw.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "creator/creator_session.h"
#include "text/clock.h"

namespace zentorio {

/// Hands out the entries of a combination table in random order.
class ShuffledDraw {
 public:
  /// Draws from a copy of `table`; the same `seed` gives the same order.
  ShuffledDraw(const std::vector<Combination>& table, std::uint64_t seed);

  /// Whether every entry has been drawn.
  bool done() const { return remaining_.empty(); }

  /// One of the entries not drawn yet, each equally likely.
  Combination next();

 private:
  std::vector<Combination> remaining_;
  std::mt19937_64 generator_;
};

/// A seed from the time of day, so that two runs give two orders.
std::uint64_t clock_seed(Clock& clock);

}  // namespace zentorio
