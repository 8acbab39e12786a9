// What the simulator said, made short enough for a message: a compiler
// listing of a thousand lines, or a banner of fifteen before the one line that
// tells why, would push off the screen the robot or the line it is about and
// what to do.
#pragma once

#include <string>
#include <string_view>

namespace zentorio {

/// The lines of `said` for a message, each ending with a line end: its first
/// lines, how many are left out, and its last lines (where the simulator
/// ends with its verdict), blank lines left out and control bytes other than
/// a tab escaped. Empty when it said nothing.
std::string said_excerpt(std::string_view said);

}  // namespace zentorio
