// The cycles counter, menu choice 3: games and average cycles per game of one
// log file after another, with running totals from the second file on.
#pragma once

#include "dialogue/console.h"
#include "platform/file_system.h"

namespace zentorio {

/// Runs the counter until the user wants no other file; a log that cannot be
/// opened ends the program with exit code 1.
void run_cycles_counter(Console& console, FileSystem& disk);

}  // namespace zentorio
