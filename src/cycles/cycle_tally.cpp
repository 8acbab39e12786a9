#include "cycles/cycle_tally.h"

#include <limits>

namespace zentorio {

namespace {

// Sums stop at the largest 64-bit figure rather than wrap: only a corrupt log
// reaches it, and a wrapped sum would show a plausible but false average.
std::int64_t add_figures(std::int64_t sum, std::int64_t figure) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  return figure > largest - sum ? largest : sum + figure;
}

}  // namespace

void add_cycle_line(CycleTally& tally, const CycleLine& line) {
  if (line.game) {
    tally.games = add_figures(tally.games, 1);
    tally.cycles = add_figures(tally.cycles, line.cycles);
  }
}

void add_to_tally(CycleTally& total, const CycleTally& file) {
  total.games = add_figures(total.games, file.games);
  total.cycles = add_figures(total.cycles, file.cycles);
}

std::int64_t average_cycles(const CycleTally& tally) {
  return tally.games == 0 ? 0 : tally.cycles / tally.games;
}

}  // namespace zentorio
