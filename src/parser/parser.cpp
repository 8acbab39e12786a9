#include "parser/parser.h"

#include "parser/log_reading.h"
#include "parser/parser_state.h"
#include "parser/reports.h"
#include "parser/roster.h"

void run_parser(Console& console, FileSystem& disk, ProgramVariables& program) {
  ParserState state;
  program.search_path = "none";
  if (program.batch_mode) {
    open_log(console, disk, state, program);
    read_batch_roster(*program.batch_file, state);
    parse_log(console, state, program);
    report_results(console, disk, state, program);
    return;
  }
  console.write_line();
  console.write("Inserimento robots <M>anuale o <A>utomatico ?  -> ");
  if (console.read_key_answer() == 'M') {
    console.write_line("Manuale");
    enter_roster_manually(console, state);
  } else {
    console.write_line("Automatico");
    search_roster(console, disk, state, program);
  }
  open_log(console, disk, state, program);
  parse_log(console, state, program);
  report_results(console, disk, state, program);
  console.write_line();
  console.write_line("OK!");
}
