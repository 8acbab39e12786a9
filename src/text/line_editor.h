// The keyboard side of the console, byte by byte: single keys, the escape
// sequence of a function key as one key, and lines typed with simple editing
// and echoed by the program itself, so that the output always reads as the
// screen would, on a terminal and for a script alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "text/console_streams.h"
#include "text/console_writer.h"

namespace zentorio {

/// The most bytes that fit on one typed line.
constexpr std::size_t MAX_TYPED_LINE = 126;

/// What read_key returns for a function or cursor key.
constexpr int FUNCTION_KEY = 0;

/// Reads the keyboard of one program run, echoing through its screen.
class LineEditor {
 public:
  LineEditor(KeyboardInput& keyboard, ConsoleWriter& screen);

  /// Waits for one key, not echoed, with the screen written out first. Enter
  /// is CR or LF; the escape sequence of a function or cursor key (on a
  /// terminal only) is FUNCTION_KEY. The end of input is RunTimeError 100 at
  /// `where`.
  int read_key(const char* where);

  /// Reads one line up to CR, LF or CR LF, echoed as it is edited: Backspace
  /// deletes the last character (a whole UTF-8 one), Esc clears the line, at
  /// most MAX_TYPED_LINE bytes fit, other control bytes but tab are ignored.
  /// The end of input is RunTimeError 100 at `where`.
  std::string read_line(const char* where);

  /// The same, but the end of input gives nothing; what was typed stays echoed.
  std::optional<std::string> read_line_or_end();

 private:
  int next_byte();
  void skip_escape_sequence();
  void delete_last_character(std::string& line);

  KeyboardInput& keyboard_;
  ConsoleWriter& screen_;
  bool skip_lf_ = false;  // the last line ended at a CR: a following LF belongs to it
};

}  // namespace zentorio
