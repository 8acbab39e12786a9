// The match schedule: how many combinations the tournament holds, and the
// batch file (or the screen listing) with one simulator line per combination.
#pragma once

#include <cstdint>

#include "creator/creator_session.h"
#include "creator/shuffle.h"
#include "dialogue/console.h"
#include "platform/file_system.h"

namespace zentorio {

/// Sets the combination count for the final robot count, and tabulates the
/// combinations when they are to be written in random order.
void count_combinations(CreatorSession& session);

/// Asks where the lines go (the batch file "start", "start" in a typed path,
/// or the screen), writes them and reports "OK!". Ends the program with exit
/// code 1 when the batch file cannot be created. The random order of a
/// shuffled tournament is seeded by `seed`.
void write_schedule(Console& console, FileSystem& disk, CreatorSession& session,
                    std::uint64_t seed);

}  // namespace zentorio
