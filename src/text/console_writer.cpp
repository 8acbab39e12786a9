#include "text/console_writer.h"

namespace zentorio {

namespace {

constexpr std::size_t FLUSH_SIZE = 64 * 1024;

// A UTF-8 continuation byte: it adds to the character before it, not to the line.
constexpr bool continues_a_character(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

ConsoleWriter::ConsoleWriter(ScreenOutput& screen) : screen_(screen) {}

void ConsoleWriter::write(std::string_view text) {
  if (text.empty()) {
    return;
  }
  erase_progress();
  pending_output_.append(text);
  line_ended_ = text.back() == '\n';
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      column_ = 0;
    } else if (c == '\b') {
      column_ -= column_ > 0 ? 1 : 0;
    } else if (c == '\t') {
      column_ = (column_ / 8 + 1) * 8;  // the terminal's tab stops
    } else if (!continues_a_character(c)) {
      ++column_;
    }
  }
  if (pending_output_.size() >= FLUSH_SIZE) {
    flush();
  }
}

void ConsoleWriter::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void ConsoleWriter::clear_screen() {
  if (screen_.is_terminal()) {
    write("\x1b[H\x1b[2J");
    column_ = 0;  // the cursor stands at the top left
  }
}

void ConsoleWriter::flush() {
  if (pending_output_.empty() || output_failed_) {
    return;
  }
  const bool written = screen_.write(pending_output_);
  pending_output_.clear();
  if (!written) {
    output_failed_ = true;
    throw RunTimeError{WRITE_ERROR, "write_console"};
  }
}

void ConsoleWriter::show_progress(std::string_view figure) {
  // Backspaces never go back across a line end: a figure that would wrap
  // could not be taken back whole.
  if (!screen_.is_terminal()) {
    return;
  }
  erase_progress();
  if (column_ + figure.size() < screen_.columns()) {
    pending_output_.append(figure);
    progress_shown_ = figure.size();
  }
  flush();
}

void ConsoleWriter::erase_progress() {
  if (progress_shown_ == 0) {
    return;
  }
  pending_output_.append(progress_shown_, '\b');
  pending_output_.append(progress_shown_, ' ');
  pending_output_.append(progress_shown_, '\b');
  progress_shown_ = 0;
}

void ConsoleWriter::report_run_time_error(const RunTimeError& error) {
  std::string message =
      "Runtime error " + std::to_string(error.number) + " at " + error.where + ".\r\n";
  if (!output_failed_) {
    write(at_line_start() ? message : "\r\n" + message);
    try {
      flush();
      return;
    } catch (const RunTimeError&) {
      // The screen itself failed: the message goes to standard error below.
    }
  }
  screen_.write_error(message);
}

}  // namespace zentorio
