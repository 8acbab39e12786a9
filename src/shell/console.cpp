/*
 * Runs a dialogue over a byte keyboard and a buffered screen. Written text gathers in one buffer,
 * which goes out when it grows large, on request, or before next_byte reads, so a prompt is seen
 * before its answer is awaited. Key and line answers both read through next_byte, and the number
 * answers are built on edited lines. A failed read or write ends in a RunTimeError, which
 * report_run_time_error can still print.
 */
#include "shell/console.h"

#include "shell/typed_number.h"

namespace {

constexpr int CR = 13;
constexpr int LF = 10;
constexpr int BACKSPACE = 8;
constexpr int DEL = 127;
constexpr int ESC = 27;
constexpr int TAB = 9;
constexpr std::size_t MAX_NUMBER_WORD = 32;
constexpr std::size_t FLUSH_SIZE = 64 * 1024;

char upper(int c) { return static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c); }

}  // namespace

Console::Console(KeyboardInput& keyboard, ScreenOutput& screen)
    : keyboard_(keyboard), screen_(screen) {}

void Console::write(std::string_view text) {
  if (text.empty()) {
    return;
  }
  pending_output_.append(text);
  // Kept for report_run_time_error, which needs to know whether its message must first end a line.
  at_line_start_ = text.back() == '\n';
  if (pending_output_.size() >= FLUSH_SIZE) {
    flush();
  }
}

void Console::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void Console::clear_screen() {
  if (screen_.is_terminal()) {
    write("\x1b[H\x1b[2J");
  }
}

void Console::flush() {
  // After one failed write later flushes do nothing, so the error is thrown once and does not hide
  // what is reported next.
  if (pending_output_.empty() || output_failed_) {
    return;
  }
  const bool written = screen_.write(pending_output_);
  // Emptied before the throw, so the failed text is not put in front of the error message.
  pending_output_.clear();
  if (!written) {
    output_failed_ = true;
    throw RunTimeError{WRITE_ERROR, "write_console"};
  }
}

int Console::next_byte(const char* where) {
  flush();
  int byte = keyboard_.read_byte();
  // For CR LF the line was already returned at the CR; without this the LF would count as a
  // second, empty answer. The flag holds for one byte, whatever that byte is.
  if (skip_lf_) {
    skip_lf_ = false;
    if (byte == LF) {
      byte = keyboard_.read_byte();
    }
  }
  if (byte < 0) {
    throw RunTimeError{READ_ERROR, where};
  }
  return byte;
}

void Console::skip_escape_sequence() {
  // ESC has been read and a further byte follows at once: "[" or "O" open a
  // sequence ended by a final byte; any other byte is the sequence's only one.
  const int second = keyboard_.read_byte();
  if (second == '[') {
    int byte;
    do {
      // Bytes from 0x20 to 0x3f are parameters and the first one outside ends the sequence: after
      // "[", F5 sends "15~", where "~" (0x7e) stops the loop. The -1 stops it when a sequence
      // breaks off, instead of blocking for a key.
      byte = keyboard_.byte_follows_at_once() ? keyboard_.read_byte() : -1;
    } while (byte >= 0x20 && byte <= 0x3f);
  } else if (second == 'O' && keyboard_.byte_follows_at_once()) {
    keyboard_.read_byte();
  }
}

char Console::read_key_answer() {
  const int byte = next_byte("read_key_answer");
  // An Esc with nothing right behind it is the Esc key itself and is returned as such.
  if (byte == ESC && keyboard_.is_terminal() && keyboard_.byte_follows_at_once()) {
    skip_escape_sequence();
    return 0;
  }
  return upper(byte);
}

std::string Console::read_line(const char* where) {
  std::string line;
  for (;;) {
    const int byte = next_byte(where);
    if (byte == CR || byte == LF) {
      skip_lf_ = byte == CR;
      write("\r\n");
      return line;
    }
    if (byte == BACKSPACE || byte == DEL) {
      if (!line.empty()) {
        line.pop_back();
        // Steps back, blanks the character out and steps back again.
        write("\b \b");
      }
    } else if (byte == ESC) {
      if (keyboard_.is_terminal() && keyboard_.byte_follows_at_once()) {
        skip_escape_sequence();  // a cursor or function key does not edit the line
        continue;
      }
      // Esc on its own wipes the whole line, on the screen and in `line`.
      for (std::size_t i = 0; i < line.size(); ++i) {
        write("\b \b");
      }
      line.clear();
    } else if ((byte >= 32 || byte == TAB) && line.size() < MAX_TYPED_LINE) {
      // Other control bytes and anything past 126 characters are dropped without an echo, so the
      // screen shows just what `line` holds.
      line.push_back(static_cast<char>(byte));
      write(std::string_view(&line.back(), 1));
    }
  }
}

std::string Console::read_text_answer(std::size_t max) {
  std::string line = read_line("read_text_answer");
  if (line.size() > max) {
    line.resize(max);
  }
  return line;
}

std::string Console::read_number_word() {
  for (;;) {
    const std::string line = read_line("read_number_answer");
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) {
      ++start;
    }
    if (start == line.size()) {
      continue;  // an empty or blank line: keep waiting on the next one
    }
    std::size_t end = start;
    // A word is cut at 32 characters, and the parser sees no more of it.
    while (end < line.size() && !is_blank(line[end]) && end - start < MAX_NUMBER_WORD) {
      ++end;
    }
    return line.substr(start, end - start);
  }
}

std::int32_t Console::read_number_answer() {
  const auto number = parse_typed_number(read_number_word());
  if (!number) {
    throw RunTimeError{MALFORMED_NUMBER, "read_number_answer"};
  }
  return *number;
}

std::optional<std::int32_t> Console::read_number_or_nothing() {
  return parse_typed_number(read_number_word());
}

void Console::report_run_time_error(const RunTimeError& error) {
  std::string message =
      "Runtime error " + std::to_string(error.number) + " at " + error.where + ".\r\n";
  if (!output_failed_) {
    // An unfinished line, such as a prompt, is ended first so that the message starts its own.
    write(at_line_start_ ? message : "\r\n" + message);
    try {
      flush();
      return;
    } catch (const RunTimeError&) {
      // The screen itself failed: the message goes to standard error below.
    }
  }
  screen_.write_error(message);
}

bool read_yes_no_answer(Console& console, Default preset) {
  const char key = console.read_key_answer();
  // A key that is neither S nor N takes the preset, including the 0 of a function key: with
  // Default::yes it counts as yes.
  const bool yes = preset == Default::no ? key == 'S' : key != 'N';
  console.write_line(yes ? "S" : "N");
  return yes;
}
