// What a host and its processes say, read as text: the causes taken from
// ssh's and tar's messages, the exit status a job writes at the end of its
// error output, the simulator's line of a robot file not found, and whether
// a path GNU parallel names lies in the play's own directory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// The most of a process's own messages kept for a report.
inline constexpr std::size_t KEPT_MESSAGES = 4096;

/// Cuts `messages` to its first and last KEPT_MESSAGES / 2 bytes: the cause
/// is said in its first line (tar) or its last (ssh).
void keep_ends(std::string& messages);

/// The exit status a job wrote on the last line of its error output, taken
/// off it; none (and `errors` unchanged) when that line is not there.
std::optional<int> take_status(std::string& errors);

/// `text` without the blanks and line ends around it.
std::string trimmed(std::string_view text);

/// The lines of `text`, without their ends.
std::vector<std::string_view> lines_of(std::string_view text);

/// The first line of `text` that says something, trimmed: a cause in one line.
std::string first_line(std::string_view text);

/// The last line of `text` that says something, trimmed.
std::string last_line(std::string_view text);

/// `cause`, followed by what was said when something was.
std::string cause_with(const std::string& cause, const std::string& said);

/// Whether `path` names something strictly inside `directory` (no "." or
/// ".." among its names).
bool lies_inside(std::string_view directory, std::string_view path);

/// The line of what a run said on which the simulator says a robot file of
/// `robots` is not found; empty when there is none.
std::string robot_not_found(std::string_view said, const std::vector<std::string>& robots);

}  // namespace zentorio
