/*
 * Runs the speed program's dialogue: the notice, the wait for one line, then a figure or an error
 * text. Everything shown goes through one ConsoleWriter, and the disk is asked for the two log
 * times only after the argument has named a processor class. A RunTimeError thrown on the way sets
 * the exit code, while the error texts for a wrong class, missing files or a bad time still end
 * with 0.
 */
#include "speedmeter/rapimet.h"

#include <string>

#include "speedmeter/speed.h"
#include "text/console_writer.h"
#include "text/line_editor.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

constexpr char BELL = 7;

void write_notice(ConsoleWriter& out) {
  out.write_line();
  out.write_line("Rapimet ver.1.0b 03/07/1996, scritto dagli sviluppatori di Zentorio");
  out.write_line("Software libero, distribuito con licenza MIT, SENZA ALCUNA GARANZIA.");
  out.write_line();
  out.write_line("Attenzione: I files RAPIMET.EXE, START.LOG, END.LOG, devono risiedere nella");
  out.write_line("directory corrente.");
  out.write_line();
  out.write_line("Se vuoi continuare premi <Enter> o esci con <Control-C>.");
}

// Waits for one line, edited and echoed as every typed line is; the end of
// input counts as the Enter, since nothing typed is used.
void wait_for_enter(KeyboardInput& keyboard, ConsoleWriter& out) {
  LineEditor editor(keyboard, out);
  // When the input ends without an Enter, the line is closed here, unless the cursor already
  // stands at a line start, so that the verdict begins on a fresh line.
  if (!editor.read_line_or_end() && !out.at_line_start()) {
    out.write_line();
  }
}

void write_speed(ConsoleWriter& out, const ProcessorClass& cpu, FileSystem& disk) {
  const SpeedResult result =
      compute_speed(cpu, disk.modification_time("START.LOG"), disk.modification_time("END.LOG"));
  switch (result.outcome) {
    case SpeedOutcome::files_not_found:
      out.write_line("Errore ... files non trovati!");
      out.write_line(std::string(1, BELL));
      break;
    case SpeedOutcome::invalid_time:
      out.write_line("Errore, tempo non valido!");
      out.write_line(std::string(1, BELL));
      break;
    case SpeedOutcome::measured:
      out.write_line();
      out.write_line("Questo PC lavora a " + std::to_string(result.figure) + " Rapimet!");
      break;
  }
}

}  // namespace

int run_rapimet(std::string_view argument, KeyboardInput& keyboard, ScreenOutput& screen,
                FileSystem& disk) {
  ConsoleWriter out(screen);
  try {
    write_notice(out);
    wait_for_enter(keyboard, out);
    // The class is tested only once the user has confirmed.
    if (const auto cpu = processor_class(argument)) {
      write_speed(out, *cpu, disk);
    } else {
      out.write_line();
      out.write_line("Errore ... CPU non specificata o errata!");
    }
    // Flushed inside the try, so a RunTimeError raised by the last output still gives its number
    // and not 0.
    out.flush();
    return 0;
  } catch (const RunTimeError& error) {
    out.report_run_time_error(error);
    return error.number;
  }
}

}  // namespace zentorio
