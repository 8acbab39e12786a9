// The program shell of zentorio: the banner, the switch to the unattended run
// when "crobots.ini" is present, and the main menu.
#pragma once

#include "dialogue/console.h"
#include "platform/file_system.h"
#include "text/clock.h"

namespace zentorio {

/// Runs zentorio from the banner to its last line and returns the exit code.
/// Every ending comes back here: the menu's 0, stop_program and run-time errors.
/// `clock` seeds the random order of shuffled tournaments.
int run_zentorio(Console& console, FileSystem& disk, Clock& clock);

}  // namespace zentorio
