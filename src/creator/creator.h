// The tournament batch-file creator, menu choice 1: the settings dialogue, then
// the robot list, the totals, the estimate and the batch file.
#pragma once

#include <cstdint>

#include "dialogue/console.h"
#include "platform/file_system.h"
#include "text/clock.h"

namespace zentorio {

/// Runs the creator's dialogue once and writes the batch file or the listing;
/// `clock` seeds the random order of a shuffled tournament. Asks for the
/// machine's speed figure when `speed_figure` is 0, and returns the figure the
/// estimate used: the one given, the one asked, or 0 after an answer of 0 or less.
std::int32_t run_creator(Console& console, FileSystem& disk, Clock& clock,
                         std::int32_t speed_figure);

}  // namespace zentorio
