// The console dialogue every utility follows: prompts and messages written with
// CR LF line ends and flushed before every read, and the three ways of reading
// an answer: one key, one edited line, one whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/clock.h"
#include "text/console_streams.h"
#include "text/console_writer.h"
#include "text/line_editor.h"
#include "text/program_exit.h"
#include "text/work_progress.h"

namespace zentorio {

/// The keyboard and the screen of one program run.
class Console {
 public:
  /// `clock` times long work for its progress figure.
  Console(KeyboardInput& keyboard, ScreenOutput& screen, Clock& clock);

  /// Writes `text` at the cursor, with no line end.
  void write(std::string_view text) { screen_.write(text); }
  /// Writes `text` and ends the line (CR LF).
  void write_line(std::string_view text = {}) { screen_.write_line(text); }
  /// Clears the screen, on a terminal only.
  void clear_screen() { screen_.clear_screen(); }
  /// Writes out everything buffered; a failed output throws RunTimeError 101.
  void flush() { screen_.flush(); }
  /// The progress figure for long work that begins now at the cursor.
  WorkProgress progress() { return WorkProgress(screen_, clock_); }

  /// Waits for one key and returns it upper-cased (a to z only), not echoed.
  /// Enter is CR or LF; a function or cursor key returns 0.
  char read_key_answer();
  /// Reads one edited line, echoed, and returns its first `max` characters.
  std::string read_text_answer(std::size_t max);
  /// Reads one whole number: blanks and empty lines are skipped, the first
  /// word is the number and the rest of its line is dropped. A malformed
  /// number is run-time error 106.
  std::int32_t read_number_answer();
  /// The same, but a malformed number yields nothing instead of an error.
  std::optional<std::int32_t> read_number_or_nothing();

  /// Writes "Runtime error N at WHERE." on a line of its own, on standard
  /// error when the output itself failed.
  void report_run_time_error(const RunTimeError& error) { screen_.report_run_time_error(error); }

 private:
  std::string read_number_word();

  ConsoleWriter screen_;
  LineEditor keyboard_;
  Clock& clock_;
};

/// The default of a yes/no question, as its prompt shows it by the capital letter.
enum class Default {
  no,   ///< "(s/N)", "[s/N]": only S is yes
  yes,  ///< "(S/n)", "[S/n]", "[S]i/[n]o": only N is no
};

/// Reads the key of a yes/no question, writes "S" or "N" for what it counts
/// as, ends the line and returns whether it is yes.
bool read_yes_no_answer(Console& console, Default preset);

}  // namespace zentorio
