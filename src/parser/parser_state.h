// The working state of one run of the log parser: created empty when the run
// starts, filled by the roster, the log reading and the standings in turn,
// dropped when the run ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parser/robot_tally.h"
#include "text/text_reader.h"

/// What one parser run works on.
struct ParserState {
  /// The robots in the order they were entered or found; after the standings,
  /// in the order of the final standings. Never more than MAX_ROBOTS.
  std::vector<RobotTally> roster;
  /// The log, open from open_log until parse_log has read it through.
  std::unique_ptr<TextReader> log_file;
  /// Per roster position, the latest cumulative wins of the current simulator run.
  std::vector<std::uint32_t> run_wins;
  /// Per roster position, the latest cumulative ties of the current simulator run.
  std::vector<std::uint32_t> run_ties;
  /// The base name (path and name, no extension) of the CSV and HTML files.
  std::string report_base;
  /// The description of the HTML page.
  std::string html_description;
};
