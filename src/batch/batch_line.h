// The grammar of a line of the tournament batch file: "crobots -m" repetitions
// " -l" cycles, the robots' names, " <cr >>" and the log base with ".log". A
// robot name or a log that the POSIX shell would read as more than a plain
// word is written in single quotes, so a file found in a directory cannot run
// commands and a log typed with a blank is one file. The grammar has this one
// home, below the creator, which writes the lines with it, and the tournament
// player, which reads them back with parse_batch_line: what the player checks
// is what the shell would run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// `name` as one word of the POSIX shell: unchanged when every character means
/// the same inside a word as outside one, else in single quotes (a quote inside
/// written as '\'').
std::string shell_word(std::string_view name);

/// One batch line as the simulator gets it: the words after "-m" and "-l", the
/// robot file names, and the log its output is appended to, each unquoted.
struct BatchLine {
  std::string repetitions;  ///< the digits after "-m", as written (a leading "+" kept)
  std::string cycles;       ///< the digits after "-l", as written
  std::vector<std::string> robots;
  std::string log;  ///< the whole name, ".log" included
  bool operator==(const BatchLine&) const = default;
};

/// Reads a line of the creator's form back (without its line end): "crobots
/// -m" digits " -l" digits, 2 to 4 robots and " <cr >>" a log whose name ends
/// in ".log", each robot and the log a plain word or single-quoted as
/// shell_word writes them, one blank between. Nothing for any other line, so
/// nothing the shell would read differently is ever taken for a simulator run.
std::optional<BatchLine> parse_batch_line(std::string_view text);

/// The text of `line` as the creator writes it: parse_batch_line reads it back
/// to `line`.
std::string batch_line_text(const BatchLine& line);

}  // namespace zentorio
