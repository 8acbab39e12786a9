// The screen side of the console, byte by byte: output buffered and written
// out whole before every wait, the clearing of a terminal's screen, a progress
// figure that leaves no trace, and the run-time error line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/console_streams.h"
#include "text/program_exit.h"

namespace zentorio {

/// What one program run writes on its screen.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(ScreenOutput& screen);

  /// Writes `text` at the cursor, with no line end.
  void write(std::string_view text);
  /// Writes `text` and ends the line (CR LF).
  void write_line(std::string_view text = {});
  /// Clears the screen, on a terminal only.
  void clear_screen();
  /// Writes out everything buffered; a failed output throws RunTimeError 101.
  void flush();

  /// On a terminal only, and where it fits on the line: shows `figure` at the
  /// cursor at once, in place of the one shown before. The figure is erased
  /// before any further text, so the screen ends as it would without it.
  void show_progress(std::string_view figure);

  /// Writes "Runtime error N at WHERE." on a line of its own, on standard
  /// error when the output itself failed.
  void report_run_time_error(const RunTimeError& error);

  /// Whether the last text written ended a line.
  bool at_line_start() const { return line_ended_; }

 private:
  void erase_progress();

  ScreenOutput& screen_;
  std::string pending_output_;
  bool line_ended_ = true;
  std::size_t column_ = 0;          // the cursor's column, as far as the text tells; never less
  std::size_t progress_shown_ = 0;  // characters of the progress figure on the screen
  bool output_failed_ = false;
};

}  // namespace zentorio
