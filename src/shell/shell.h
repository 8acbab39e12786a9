// The program shell of zentorio: the banner, the switch to the unattended run
// when "crobots.ini" is present, and the main menu.
#pragma once

#include "platform/file_system.h"
#include "shell/console.h"

/// Runs zentorio from the banner to its last line and returns the exit code.
/// Every ending comes back here: the menu's 0, stop_program and run-time errors.
int run_zentorio(Console& console, FileSystem& disk);
