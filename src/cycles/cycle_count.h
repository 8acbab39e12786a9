// Counting one log file: every line read, cut to the longest log line, and
// passed through the cycle-line rule.
#pragma once

#include <cstddef>

#include "cycles/cycle_tally.h"
#include "platform/text_reader.h"

/// The longest log line read; the rest of a longer line is skipped. A score
/// line of two robots with three- and four-digit figures already passes 80.
constexpr std::size_t MAX_LOG_LINE = 255;

/// The games and cycles of one log file, read from where `log` stands to its end.
CycleTally count_cycles(TextReader& log);
