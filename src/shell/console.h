// The console dialogue every utility follows: prompts and messages written with
// CR LF line ends and flushed before every read, and the three ways of reading
// an answer: one key, one edited line, one whole number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console_streams.h"
#include "platform/program_exit.h"

/// The most characters that fit on one typed line.
constexpr std::size_t MAX_TYPED_LINE = 126;

/// The keyboard and the screen of one program run.
class Console {
 public:
  Console(KeyboardInput& keyboard, ScreenOutput& screen);

  /// Writes `text` at the cursor, with no line end.
  void write(std::string_view text);
  /// Writes `text` and ends the line (CR LF).
  void write_line(std::string_view text = {});
  /// Clears the screen, on a terminal only.
  void clear_screen();
  /// Writes out everything buffered; a failed output throws RunTimeError 101.
  void flush();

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
  void report_run_time_error(const RunTimeError& error);

 private:
  int next_byte(const char* where);
  void skip_escape_sequence();
  std::string read_line(const char* where);
  std::string read_number_word();

  KeyboardInput& keyboard_;
  ScreenOutput& screen_;
  std::string pending_output_;
  bool at_line_start_ = true;
  bool output_failed_ = false;
  bool skip_lf_ = false;  // the last line ended at a CR: a following LF belongs to it
};

/// The default of a yes/no question, as its prompt shows it by the capital letter.
enum class Default {
  no,   ///< "(s/N)", "[s/N]": only S is yes
  yes,  ///< "(S/n)", "[S/n]", "[S]i/[n]o": only N is no
};

/// Reads the key of a yes/no question, writes "S" or "N" for what it counts
/// as, ends the line and returns whether it is yes.
bool read_yes_no_answer(Console& console, Default preset);
