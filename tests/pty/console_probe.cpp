// A small program for the pseudo-terminal tests: reads one key and one line
// through the console, the way every dialogue of zentorio does, and reports them.
#include <cstdio>

#include "dialogue/console.h"
#include "platform/machine_clock.h"
#include "platform/terminal.h"

int main() {
  zentorio::TerminalSession terminal;
  zentorio::StandardInput keyboard;
  zentorio::StandardOutput screen;
  zentorio::Console console(keyboard, screen, zentorio::machine_clock());
  try {
    console.write("key? ");
    const char key = console.read_key_answer();
    char code[16];
    std::snprintf(code, sizeof code, "%d", static_cast<unsigned char>(key));
    console.write_line(std::string("[key ") + code + "]");
    console.write("line? ");
    const std::string line = console.read_text_answer(79);
    console.write_line("[line " + line + "]");
    console.flush();
  } catch (const zentorio::RunTimeError& error) {
    console.report_run_time_error(error);
    return error.number;
  }
  return 0;
}
