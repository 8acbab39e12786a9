/*
 * Takes a log from its base name to the credited tallies. Either opening function yields an
 * OpenedLog, and parse_log takes it over and gives the roster back. Both add ".log" themselves, so
 * a base that already ends in it would get it twice.
 */
#include "parser/log_dialogue.h"

#include <utility>

#include "dialogue/program_stop.h"
#include "parser/log_reading.h"

namespace zentorio {

OpenedLog open_batch_log(FileSystem& disk, const std::string& base) {
  if (auto log = disk.open_for_reading(base + ".log")) {
    return {base, std::make_unique<TextReader>(std::move(log))};
  }
  stop_program(1);
}

OpenedLog open_log(Console& console, FileSystem& disk) {
  console.write_line();
  console.write_line("Inserisci il path completo e il nome del file LOG :");
  console.write("Non includere l'estensione <.log> ->  ");
  std::string base = console.read_text_answer(MAX_LOG_BASE);
  if (auto log = disk.open_for_reading(base + ".log")) {
    // The base is moved only once the log is open: the error message below still needs it.
    return {std::move(base), std::make_unique<TextReader>(std::move(log))};
  }
  console.write_line("Errore nell'apertura del file " + base + ".log");
  stop_program(1);
}

std::vector<RobotTally> parse_log(Console& console, OpenedLog log, std::vector<RobotTally> roster) {
  console.write("Parsing file -> " + log.base + ".log...");
  console.flush();  // a large log takes a while: the user sees what is going on
  // Set before tally_log, which reads to the log's end in one call.
  log.file->show_progress(console.progress());
  roster = tally_log(*log.file, std::move(roster));
  log.file.reset();
  console.write_line("OK!");
  return roster;
}

}  // namespace zentorio
