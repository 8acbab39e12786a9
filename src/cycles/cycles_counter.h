// The cycles counter, menu choice 3.
#pragma once

#include "platform/file_system.h"
#include "shell/console.h"

/// Counts games and average cycles of one log file after another.
void run_cycles_counter(Console& console, FileSystem& disk);
