#include "text/line_editor.h"

#include "text/program_exit.h"

namespace zentorio {

namespace {

constexpr int CR = 13;
constexpr int LF = 10;
constexpr int BACKSPACE = 8;
constexpr int DEL = 127;
constexpr int ESC = 27;
constexpr int TAB = 9;

constexpr bool continues_a_character(int byte) { return (byte & 0xc0) == 0x80; }

// The bytes of the UTF-8 character that `lead` begins; 1 for any other byte.
constexpr std::size_t character_size(int byte) {
  if (byte >= 0xf0 && byte <= 0xf7) {
    return 4;
  }
  if (byte >= 0xe0) {
    return byte <= 0xef ? 3 : 1;
  }
  return byte >= 0xc0 ? 2 : 1;
}

// The bytes of the last character of `line`: a lead byte with all the
// continuation bytes it calls for, or else the last byte alone (a terminal
// that is not UTF-8 shows every byte as a character).
std::size_t last_character_size(const std::string& line) {
  std::size_t start = line.size();
  while (start > 0 && line.size() - start < 3 &&
         continues_a_character(static_cast<unsigned char>(line[start - 1]))) {
    --start;
  }
  const std::size_t continuation = line.size() - start;
  if (continuation > 0 && start > 0 &&
      character_size(static_cast<unsigned char>(line[start - 1])) == continuation + 1) {
    return continuation + 1;
  }
  return 1;
}

}  // namespace

LineEditor::LineEditor(KeyboardInput& keyboard, ConsoleWriter& screen)
    : keyboard_(keyboard), screen_(screen) {}

int LineEditor::next_byte() {
  screen_.flush();
  int byte = keyboard_.read_byte();
  if (skip_lf_) {
    skip_lf_ = false;
    if (byte == LF) {
      byte = keyboard_.read_byte();
    }
  }
  return byte;
}

void LineEditor::skip_escape_sequence() {
  // ESC has been read and a further byte follows at once: "[" or "O" open a
  // sequence ended by a final byte; any other byte is the sequence's only one.
  const int second = keyboard_.read_byte();
  if (second == '[') {
    int byte;
    do {
      byte = keyboard_.byte_follows_at_once() ? keyboard_.read_byte() : -1;
    } while (byte >= 0x20 && byte <= 0x3f);
  } else if (second == 'O' && keyboard_.byte_follows_at_once()) {
    keyboard_.read_byte();
  }
}

int LineEditor::read_key(const char* where) {
  const int byte = next_byte();
  if (byte < 0) {
    throw RunTimeError{READ_ERROR, where};
  }
  if (byte == ESC && keyboard_.is_terminal() && keyboard_.byte_follows_at_once()) {
    skip_escape_sequence();
    return FUNCTION_KEY;
  }
  return byte;
}

void LineEditor::delete_last_character(std::string& line) {
  for (std::size_t bytes = last_character_size(line); bytes > 0; --bytes) {
    line.pop_back();
  }
  screen_.write("\b \b");
}

std::optional<std::string> LineEditor::read_line_or_end() {
  std::string line;
  std::size_t dropped = 0;  // continuation bytes still due of a character that did not fit
  for (;;) {
    const int byte = next_byte();
    if (byte < 0) {
      return std::nullopt;
    }
    if (byte == CR || byte == LF) {
      skip_lf_ = byte == CR;
      screen_.write("\r\n");
      return line;
    }
    if (dropped > 0 && continues_a_character(byte)) {
      --dropped;
      continue;
    }
    dropped = 0;
    if (byte == BACKSPACE || byte == DEL) {
      if (!line.empty()) {
        delete_last_character(line);
      }
    } else if (byte == ESC) {
      if (keyboard_.is_terminal() && keyboard_.byte_follows_at_once()) {
        skip_escape_sequence();  // a cursor or function key does not edit the line
        continue;
      }
      while (!line.empty()) {
        delete_last_character(line);
      }
    } else if (byte >= 32 || byte == TAB) {
      // A character that does not fit whole is left out whole: the line
      // never ends in half a character.
      const std::size_t size = character_size(byte);
      if (line.size() + size > MAX_TYPED_LINE) {
        dropped = size - 1;
        continue;
      }
      line.push_back(static_cast<char>(byte));
      screen_.write(std::string_view(&line.back(), 1));
    }
  }
}

std::string LineEditor::read_line(const char* where) {
  std::optional<std::string> line = read_line_or_end();
  if (!line) {
    throw RunTimeError{READ_ERROR, where};
  }
  return std::move(*line);
}

}  // namespace zentorio
