#include "shell/shell.h"

#include <string>

#include "creator/creator.h"
#include "cycles/cycles_counter.h"
#include "dialogue/version.h"
#include "parser/crobots_ini.h"
#include "parser/parser.h"
#include "text/text_reader.h"

namespace zentorio {

namespace {

void write_banner(Console& console) {
  console.write_line();
  console.write_line(std::string("Zentorio ver.") + ZENTORIO_VERSION);
  console.write_line("Utility per i tornei di Crobots: file batch, classifiche e cicli.");
  console.write_line("Scritto dagli sviluppatori di Zentorio.");
  console.write_line("Questo programma e' fornito cosi' com'e', SENZA ALCUNA GARANZIA.");
  console.write_line("Software libero, distribuito con licenza MIT.");
}

// The parser once, on what "crobots.ini" says: the file is read whole, then closed.
void run_unattended(Console& console, FileSystem& disk, std::unique_ptr<ByteSource> ini) {
  console.write_line();
  console.write_line("Batch mode on...");
  console.write_line();
  console.flush();  // before crobots.ini is read and the log opened
  CrobotsIni settings;
  {
    TextReader file(std::move(ini));
    settings = read_crobots_ini(file);
  }
  run_parser_unattended(console, disk, settings);
  console.write_line("Bye bye ...");
}

void run_main_menu(Console& console, FileSystem& disk, Clock& clock) {
  // The machine's speed figure for the creator's estimate, asked by its first run.
  std::int32_t speed_figure = 0;
  for (;;) {
    console.write_line();
    console.write_line("Quale utility vuoi utilizzare ?");
    console.write_line();
    console.write_line("1) Crobots batch file Creator.");
    console.write_line("2) Crobots LOG file Parser.");
    console.write_line("3) Cycles Counter.");
    console.write_line("0) Esci subito.");
    console.write_line();
    console.write("Inserisci la tua scelta -> ");
    const std::int32_t menu_choice = console.read_number_or_nothing().value_or(0);
    switch (menu_choice) {
      case 1:
        speed_figure = run_creator(console, disk, clock, speed_figure);
        break;
      case 2:
        run_parser(console, disk);
        break;
      case 3:
        run_cycles_counter(console, disk);
        break;
      case 0:
        console.write_line();
        console.write_line("Bye bye ...");
        return;
      default:
        break;  // any other number shows the menu again
    }
  }
}

int run_until_stopped(Console& console, FileSystem& disk, Clock& clock) {
  try {
    write_banner(console);
    // The probe may wait (a "crobots.ini" on a slow disk, or not a plain file):
    // the banner is on the screen first.
    console.flush();
    if (auto ini = disk.open_for_reading("crobots.ini")) {
      run_unattended(console, disk, std::move(ini));
    } else {
      run_main_menu(console, disk, clock);
    }
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}

}  // namespace

int run_zentorio(Console& console, FileSystem& disk, Clock& clock) {
  try {
    const int code = run_until_stopped(console, disk, clock);
    console.flush();
    return code;
  } catch (const RunTimeError& error) {
    console.report_run_time_error(error);
    return error.number;
  }
}

}  // namespace zentorio
