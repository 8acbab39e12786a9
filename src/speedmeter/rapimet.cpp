#include "speedmeter/rapimet.h"

#include <string>

#include "platform/program_exit.h"
#include "speedmeter/speed.h"

namespace {

constexpr char BELL = 7;

// Lines for the screen, each ended with CR LF as on every screen of the toolkit.
class ScreenLines {
 public:
  explicit ScreenLines(ScreenOutput& screen) : screen_(screen) {}

  void line(std::string_view text = {}) {
    pending_.append(text);
    pending_.append("\r\n");
  }

  /// Writes the pending lines; a failed screen is run-time error 101.
  void flush() {
    const bool written = screen_.write(pending_);
    pending_.clear();
    if (!written) {
      throw RunTimeError{WRITE_ERROR, "write_console"};
    }
  }

 private:
  ScreenOutput& screen_;
  std::string pending_;
};

void write_notice(ScreenLines& out) {
  out.line();
  out.line("Rapimet ver.1.0b 03/07/1996, scritto dagli sviluppatori di Zentorio");
  out.line("Software libero, distribuito con licenza MIT, SENZA ALCUNA GARANZIA.");
  out.line();
  out.line("Attenzione: I files RAPIMET.EXE, START.LOG, END.LOG, devono risiedere nella");
  out.line("directory corrente.");
  out.line();
  out.line("Se vuoi continuare premi <Enter> o esci con <Control-C>.");
}

// Waits for one line; the end of input counts as the Enter, since nothing
// typed is used. A terminal echoes the line itself; for scripted input the
// program echoes it, so the output reads as the screen would.
void wait_for_enter(KeyboardInput& keyboard, ScreenLines& out) {
  std::string typed;
  for (;;) {
    const int byte = keyboard.read_byte();
    const bool enter = byte == '\r' || byte == '\n';
    if (byte < 0 || enter) {
      if (!keyboard.is_terminal() && (enter || !typed.empty())) {
        out.line(typed);
      }
      return;
    }
    if (byte >= 32 || byte == '\t') {
      typed.push_back(static_cast<char>(byte));
    }
  }
}

void write_speed(ScreenLines& out, const ProcessorClass& cpu, FileSystem& disk) {
  const SpeedResult result =
      compute_speed(cpu, disk.modification_time("START.LOG"), disk.modification_time("END.LOG"));
  switch (result.outcome) {
    case SpeedOutcome::files_not_found:
      out.line("Errore ... files non trovati!");
      out.line(std::string(1, BELL));
      break;
    case SpeedOutcome::invalid_time:
      out.line("Errore, tempo non valido!");
      out.line(std::string(1, BELL));
      break;
    case SpeedOutcome::measured:
      out.line();
      out.line("Questo PC lavora a " + std::to_string(result.figure) + " Rapimet!");
      break;
  }
}

}  // namespace

int run_rapimet(std::string_view argument, KeyboardInput& keyboard, ScreenOutput& screen,
                FileSystem& disk) {
  ScreenLines out(screen);
  try {
    write_notice(out);
    out.flush();
    wait_for_enter(keyboard, out);
    // The class is tested only once the user has confirmed.
    if (const auto cpu = processor_class(argument)) {
      write_speed(out, *cpu, disk);
    } else {
      out.line();
      out.line("Errore ... CPU non specificata o errata!");
    }
    out.flush();
    return 0;
  } catch (const RunTimeError& error) {
    screen.write_error("Runtime error " + std::to_string(error.number) + " at " + error.where +
                       ".\r\n");
    return error.number;
  }
}
