// The score-line rule written plainly: each roster name looked for on its own,
// in roster order. The log reading gets the same credits fast, through the
// printed names, the name index and the byte scanners; the tests and the fuzz
// targets hold it to this. Linked only by them: the programs ship the fast path.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "parser/parser_state.h"
#include "parser/score_line.h"
#include "text/text_reader.h"

namespace zentorio {

/// The first `limit` roster positions, in roster order, whose name stands in
/// `line` at its start or right after a boundary, each at the first such place.
std::vector<NameHit> names_credited_plainly(const std::vector<RobotTally>& roster,
                                            std::string_view line, std::size_t limit);

/// What scan_score_line does to `state` for `line`, by the plain rule.
void scan_score_line_plainly(std::string_view line, ParserState& state);

/// What tally_log gives for `roster`, by the plain rule, reading `log` to its end.
std::vector<RobotTally> tally_log_plainly(TextReader& log, std::vector<RobotTally> roster);

}  // namespace zentorio
