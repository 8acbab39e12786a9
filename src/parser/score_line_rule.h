// The score-line rule written plainly: each roster name looked for on its own,
// in roster order. The log reading gets the same credits fast, through the name
// index and the byte scanners; the tests and the fuzz target hold it to this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parser/parser_state.h"
#include "text/text_reader.h"

/// The bytes a credited name may stand right after (or at the line's start).
inline constexpr std::array<char, 5> NAME_BOUNDARIES = {' ', '.', '/', ':', '\\'};

/// The most robots one score line credits.
inline constexpr std::size_t CREDITS_PER_LINE = 2;

/// Whether `c` may stand right before a credited name.
bool is_name_boundary(char c);

/// A roster robot credited in a score line.
struct NameHit {
  std::uint32_t position;  ///< 0-based roster position
  std::uint32_t offset;    ///< where its name first stands after a boundary
};

/// The first `limit` roster positions, in roster order, whose name stands in
/// `line` at its start or right after a boundary, each at the first such place.
std::vector<NameHit> names_credited_plainly(const std::vector<RobotTally>& roster,
                                            std::string_view line, std::size_t limit);

/// What scan_score_line does to `state` for `line`, by the plain rule.
void scan_score_line_plainly(std::string_view line, ParserState& state);

/// What parse_log does to the roster's tallies, by the plain rule, reading `log`
/// to its end.
void parse_log_plainly(TextReader& log, ParserState& state);
