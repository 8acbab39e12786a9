// The log parser: menu choice 2, and the unattended run of "crobots.ini".
#pragma once

#include "dialogue/console.h"
#include "parser/crobots_ini.h"
#include "platform/file_system.h"

namespace zentorio {

/// Runs one whole pass of the parser as a dialogue: roster, log, standings and
/// reports, each asked for.
void run_parser(Console& console, FileSystem& disk);

/// Runs the parser once on what "crobots.ini" says, asking nothing.
void run_parser_unattended(Console& console, FileSystem& disk, const CrobotsIni& ini);

}  // namespace zentorio
