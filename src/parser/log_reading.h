// Reading the simulator's log into the roster's tallies: the match headers that
// start each simulator run and the score lines with the cumulative wins and
// ties of the robots of a match. A text reader and a roster in, the tallies
// out: nothing here speaks to the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parser/name_index.h"
#include "parser/parser_state.h"
#include "parser/printed_names.h"
#include "text/text_reader.h"

namespace zentorio {

/// `roster` with the games, wins and ties that `log` credits it, read from
/// where it stands to its end.
std::vector<RobotTally> tally_log(TextReader& log, std::vector<RobotTally> roster);

/// Whether `line` is a match header numbered 1: the start of a simulator run.
bool starts_a_run(std::string_view line);

/// The roster's names made ready for the score lines: a line in the
/// simulator's layout is credited by its printed names, every other line
/// through the name index.
struct RosterNames {
  explicit RosterNames(const std::vector<RobotTally>& roster) : printed(roster), index(roster) {}
  PrintedNames printed;
  NameIndex index;
};

/// Credits at most two roster robots named in a score line with a match and
/// their latest cumulative figures of the run.
void scan_score_line(RosterNames& names, std::string_view line, ParserState& state);

/// The same, with the roster positions it credits appended to `credited`, in
/// the order credited: what a reader of each match's outcome needs.
void scan_score_line(RosterNames& names, std::string_view line, ParserState& state,
                     std::vector<std::uint32_t>& credited);

/// Reads the digits right after the '=' at `equals` into `figure`; false, and
/// `figure` kept, when none follows. A run longer than 32 bits wraps, like the
/// tallies it feeds.
bool read_figure(std::string_view line, std::size_t equals, std::uint32_t& figure);

/// Adds the run figures to the totals and empties them, at the end of a run.
void close_run(ParserState& state);

}  // namespace zentorio
