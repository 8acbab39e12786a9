// Counting one log file: every line read, cut to the longest log line, and
// passed through the cycle-line rule.
#pragma once

#include <cstddef>

#include "cycles/cycle_tally.h"
#include "dialogue/limits.h"
#include "text/text_reader.h"

namespace zentorio {

/// The games and cycles of one log file, read from where `log` stands to its end.
CycleTally count_cycles(TextReader& log);

}  // namespace zentorio
