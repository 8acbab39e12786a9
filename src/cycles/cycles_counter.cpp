#include "cycles/cycles_counter.h"

#include <cstddef>
#include <string>

#include "cycles/cycle_count.h"
#include "cycles/cycle_tally.h"
#include "dialogue/format.h"
#include "dialogue/program_stop.h"
#include "text/text_reader.h"

namespace zentorio {

namespace {

/// The longest log name, typed and with ".log" added.
constexpr std::size_t MAX_LOG_NAME = 79;

// Asks for the next log and opens it; a log that cannot be opened ends the program.
std::unique_ptr<TextReader> open_next_log(Console& console, FileSystem& disk, std::string& name) {
  console.write_line();
  console.write("Inserisci il path e il file di LOG senza estensione -> ");
  name = cut_text(console.read_text_answer(MAX_LOG_NAME) + ".log", MAX_LOG_NAME);
  auto file = disk.open_for_reading(name);
  if (!file) {
    console.write_line("Errore nell'apertura del file " + name);
    console.write_line("Programma terminato ...");
    stop_program(1);
  }
  return std::make_unique<TextReader>(std::move(file));
}

// The file's own figures, then, from the second file on, the running totals.
void report_figures(Console& console, const CycleTally& file, int files_read, CycleTally& total) {
  console.write_line("Partite giocate         -> " + format_whole(file.games));
  console.write_line("Media cicli per partita -> " + format_whole(average_cycles(file)));
  console.write_line();
  if (files_read == 1) {
    total = file;
    return;
  }
  add_to_tally(total, file);
  console.write_line("Partite globali giocate         -> " + format_whole(total.games));
  console.write_line("Media globale cicli per partita -> " + format_whole(average_cycles(total)));
}

}  // namespace

void run_cycles_counter(Console& console, FileSystem& disk) {
  int files_read = 0;
  CycleTally total;
  bool another_file = true;
  while (another_file) {
    std::string name;
    std::unique_ptr<TextReader> log = open_next_log(console, disk, name);
    ++files_read;
    console.write("Lettura " + name + " ...");
    console.flush();  // a large log takes a while: the user sees what is going on
    log->show_progress(console.progress());
    const CycleTally file = count_cycles(*log);
    log.reset();
    console.write_line("OK");
    console.write_line();
    report_figures(console, file, files_read, total);
    console.write_line();
    console.write("Altro file [S]i/[n]o ? -> ");
    another_file = read_yes_no_answer(console, Default::yes);
  }
  console.write_line();
  console.write_line("OK!");
}

}  // namespace zentorio
