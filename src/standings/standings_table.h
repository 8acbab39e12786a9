// The standings as standard output shows them: the table with each place's
// interval and its likelihood of being above the next, which places are
// settled, the places under other scoring rules, the head-to-head matrix and
// what the reading noticed.
#pragma once

#include <string>

#include "standings/standings_result.h"

namespace zentorio {

/// The likelihood below which two neighbours are not separated.
inline constexpr double SEPARATED = 0.95;

/// The most robots whose head to head is shown as a matrix.
inline constexpr std::size_t MAX_MATRIX_ROBOTS = 30;

/// `name` as a terminal shows it: UTF-8, control bytes escaped.
std::string terminal_name(const std::string& name);

/// The rule as the table names it: "3 a win and 1 a tie", "wins alone".
std::string rule_text(PointsRule rule);

/// The whole text for standard output.
std::string standings_text(const StandingsResult& result);

/// What the reading noticed, a line each, for standard error (empty: nothing).
std::string reading_warnings(const StandingsResult& result);

}  // namespace zentorio
