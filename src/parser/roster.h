// The parser's roster asked in the dialogue: the robots whose results the log
// reading collects, entered by hand or found by directory searches.
#pragma once

#include <cstddef>
#include <vector>

#include "dialogue/console.h"
#include "parser/robot_tally.h"
#include "platform/file_system.h"

namespace zentorio {

/// The most characters of a name typed by hand, before ".r" is added.
constexpr std::size_t MAX_TYPED_ROBOT = 30;
static_assert(MAX_TYPED_ROBOT + 2 <= MAX_ROBOT_NAME, "a typed name with \".r\" is kept whole");
/// The most characters of a directory typed for a search.
constexpr std::size_t MAX_SEARCH_PATH = 79;

/// Asks for the number of robots and each name; names are kept as typed.
std::vector<RobotTally> enter_roster_manually(Console& console);

/// The roster from directory searches for "*.r", asking for one directory
/// after another; refuses duplicates and the same directory twice.
std::vector<RobotTally> search_roster(Console& console, FileSystem& disk);

}  // namespace zentorio
