// The tournament batch-file creator, menu choice 1.
#pragma once

#include "platform/file_system.h"
#include "shell/console.h"
#include "shell/program_variables.h"

/// Runs the creator's dialogue once and writes the batch file or the listing.
void run_creator(Console& console, FileSystem& disk, ProgramVariables& program);
