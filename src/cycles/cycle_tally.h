// Games and cycles summed over one log file or over every file of a counter
// run, and the average cycles per game shown for them.
#pragma once

#include <cstdint>

#include "cycles/cycle_line.h"

namespace zentorio {

/// The games and their cycles, of one file or of a whole run.
struct CycleTally {
  std::int64_t games = 0;
  std::int64_t cycles = 0;  ///< 64-bit: 10738 games of 200000 cycles already pass 32 bits
};

/// Adds what one log line brings to `tally`.
void add_cycle_line(CycleTally& tally, const CycleLine& line);

/// Adds a file's figures to the running totals.
void add_to_tally(CycleTally& total, const CycleTally& file);

/// The cycles per game with the remainder dropped; 0 while there is no game.
std::int64_t average_cycles(const CycleTally& tally);

}  // namespace zentorio
