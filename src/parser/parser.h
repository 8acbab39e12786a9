// The log parser, menu choice 2 and the unattended run.
#pragma once

#include "dialogue/console.h"
#include "platform/file_system.h"
#include "shell/program_variables.h"

/// Runs one whole pass of the parser: roster, log, standings and reports.
void run_parser(Console& console, FileSystem& disk, ProgramVariables& program);
