// The command line of zentorio-standings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standings/standings_result.h"
#include "text/status.h"

namespace zentorio {

/// What the command line asks for.
struct StandingsOptions {
  std::optional<std::string> batch;
  PointsRule rule;
  std::optional<std::string> html;
  std::optional<std::string> csv;
  std::optional<std::string> json;
  std::optional<int> watch_seconds;
  std::vector<std::string> logs;  ///< "-" is standard input
  bool help = false;
};

/// The options of `arguments`, or the reason they are not usable.
Result<StandingsOptions> parse_standings_options(const std::vector<std::string>& arguments);

/// The usage text that -h prints.
std::string standings_usage();

/// The file of the head-to-head pairs beside the CSV file `csv`: "x.csv" gives "x-pairs.csv".
std::string pairs_csv_name(const std::string& csv);

}  // namespace zentorio
