// The log's part of the parser's dialogue: the log's name asked and the log
// opened, and the log read with what the screen shows while it is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/console.h"
#include "parser/robot_tally.h"
#include "platform/file_system.h"
#include "text/text_reader.h"

namespace zentorio {

/// The most characters of the log's path and name without ".log".
constexpr std::size_t MAX_LOG_BASE = 79;

/// A log opened for reading, with the base name it was opened by.
struct OpenedLog {
  std::string base;                  ///< path and name without ".log"
  std::unique_ptr<TextReader> file;  ///< never null
};

/// Asks for the log's base name and opens base + ".log"; says so and ends the
/// program with exit code 1 when it cannot be opened.
OpenedLog open_log(Console& console, FileSystem& disk);

/// Opens `base` + ".log", the log "crobots.ini" names; ends the program with
/// exit code 1, saying nothing more, when it cannot be opened.
OpenedLog open_batch_log(FileSystem& disk, const std::string& base);

/// `roster` with the tallies of `log`, read to its end with its name and
/// progress on the screen; the log is closed before the screen says "OK!".
std::vector<RobotTally> parse_log(Console& console, OpenedLog log, std::vector<RobotTally> roster);

}  // namespace zentorio
