// The standings as files for other programs: CSV (a row a robot, and a file
// of the head-to-head pairs) and JSON (the whole result). Names are shown as
// UTF-8 (shown_name) and escaped as each format wants.
#pragma once

#include <string>

#include "standings/standings_result.h"

namespace zentorio {

/// The CSV of the robots: a header row, then a row a robot in standings order.
std::string robots_csv(const StandingsResult& result);

/// The CSV of the head-to-head pairs: a header row, then a row a pair.
std::string pairs_csv(const StandingsResult& result);

/// The whole result as JSON.
std::string standings_json(const StandingsResult& result);

/// `value` with `decimals` decimals and a '.', whatever the locale.
std::string decimal(double value, int decimals);

}  // namespace zentorio
