// The limits that more than one utility of zentorio keeps, each in one place:
// the robots of a tournament and the longest log line read.
#pragma once

#include <cstddef>

namespace zentorio {

/// The most robots a tournament holds, and so the parser's roster.
inline constexpr int MAX_ROBOTS = 100;

/// The most characters of a log line that are read, by the parser and the
/// cycles counter; the rest of a longer line is skipped. A simulator score
/// line for two robots with three- and four-digit figures already passes 80.
inline constexpr std::size_t MAX_LOG_LINE = 255;

}  // namespace zentorio
