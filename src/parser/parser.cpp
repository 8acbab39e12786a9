/*
 * Runs the log parser from end to end, by dialogue or from the ini settings: a roster and an
 * opened log go into parse_log, and the standings it returns pass through compute_standings before
 * they are reported.
 */
#include "parser/parser.h"

#include <string>
#include <utility>
#include <vector>

#include "parser/log_dialogue.h"
#include "parser/reports.h"
#include "parser/roster.h"
#include "parser/standings.h"

namespace zentorio {

void run_parser_unattended(Console& console, FileSystem& disk, const CrobotsIni& ini) {
  OpenedLog log = open_batch_log(disk, ini.log_base);
  std::vector<RobotTally> standings = parse_log(console, std::move(log), ini.roster);
  compute_standings(standings);
  report_results_unattended(console, disk, standings, ini.log_base, ini.html_title);
}

void run_parser(Console& console, FileSystem& disk) {
  console.write_line();
  console.write("Inserimento robots <M>anuale o <A>utomatico ?  -> ");
  std::vector<RobotTally> roster;
  // Only 'M' chooses manual entry; any other answer falls through to the automatic search.
  if (console.read_key_answer() == 'M') {
    console.write_line("Manuale");
    roster = enter_roster_manually(console);
  } else {
    console.write_line("Automatico");
    roster = search_roster(console, disk);
  }
  OpenedLog log = open_log(console, disk);
  // Copied before the log is moved into parse_log, because the reports still need the base
  // afterwards.
  const std::string log_base = log.base;
  std::vector<RobotTally> standings = parse_log(console, std::move(log), std::move(roster));
  compute_standings(standings);
  report_results(console, disk, standings, log_base);
  console.write_line();
  console.write_line("OK!");
}

}  // namespace zentorio
