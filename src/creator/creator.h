// The tournament batch-file creator, menu choice 1: the settings dialogue, then
// the robot list, the totals, the estimate and the batch file.
#pragma once

#include "dialogue/console.h"
#include "platform/file_system.h"
#include "shell/program_variables.h"
#include "text/clock.h"

/// Runs the creator's dialogue once and writes the batch file or the listing.
/// Asks for the speed figure only while the program has none.
/// `clock` seeds the random order of a shuffled tournament.
void run_creator(Console& console, FileSystem& disk, Clock& clock, ProgramVariables& program);
