#include "batch/batch_line.h"

namespace zentorio {

namespace {

// Letters, digits and these characters mean the same to the shell inside a word
// as outside one.
bool is_plain_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("._-+/:,@%").find(c) != std::string_view::npos;
}

bool is_plain_word(std::string_view name) {
  for (const char c : name) {
    if (!is_plain_character(c)) {
      return false;
    }
  }
  return true;
}

// The name in single quotes, each quote inside written as '\''.
std::string single_quoted(std::string_view name) {
  std::string quoted = "'";
  for (const char c : name) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// Takes `expected` off the front of `text`; false when it is not there.
bool take(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) {
    return false;
  }
  text.remove_prefix(expected.size());
  return true;
}

// Takes the digits of an option's value ("+" allowed before them).
std::optional<std::string> take_number(std::string_view& text) {
  std::size_t length = text.starts_with('+') ? 1 : 0;
  const std::size_t first_digit = length;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
    ++length;
  }
  if (length == first_digit) {
    return std::nullopt;
  }
  std::string number(text.substr(0, length));
  text.remove_prefix(length);
  return number;
}

// Takes one word as shell_word writes it, unquoted; nothing when the text does
// not start with one. A word ends at a blank or the end of the line.
std::optional<std::string> take_word(std::string_view& text) {
  std::string word;
  if (!text.starts_with('\'')) {
    std::size_t length = 0;
    while (length < text.size() && is_plain_character(text[length])) {
      ++length;
    }
    if (length == 0 || (length < text.size() && text[length] != ' ')) {
      return std::nullopt;
    }
    word.assign(text.substr(0, length));
    text.remove_prefix(length);
    return word;
  }
  // Quoted pieces, joined by '\'' for each quote inside the name.
  for (;;) {
    const std::size_t close = text.find('\'', 1);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    word.append(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
    if (!text.starts_with("\\''")) {
      break;
    }
    word.push_back('\'');
    text.remove_prefix(2);
  }
  if (word.empty() || (!text.empty() && text.front() != ' ')) {
    return std::nullopt;
  }
  return word;
}

}  // namespace

std::string shell_word(std::string_view name) {
  return is_plain_word(name) ? std::string(name) : single_quoted(name);
}

std::optional<BatchLine> parse_batch_line(std::string_view text) {
  BatchLine line;
  // A quoted line end would make the shell read two lines of the file as one.
  if (text.find('\n') != std::string_view::npos || !take(text, "crobots -m")) {
    return std::nullopt;
  }
  std::optional<std::string> repetitions = take_number(text);
  if (!repetitions || !take(text, " -l")) {
    return std::nullopt;
  }
  std::optional<std::string> cycles = take_number(text);
  if (!cycles) {
    return std::nullopt;
  }
  line.repetitions = std::move(*repetitions);
  line.cycles = std::move(*cycles);
  while (take(text, " ")) {
    if (take(text, "<cr >>")) {
      std::optional<std::string> log = take_word(text);
      if (!log || !text.empty() || !log->ends_with(".log")) {
        return std::nullopt;
      }
      line.log = std::move(*log);
      if (line.robots.size() < 2 || line.robots.size() > 4) {
        return std::nullopt;
      }
      return line;
    }
    std::optional<std::string> robot = take_word(text);
    if (!robot) {
      return std::nullopt;
    }
    line.robots.push_back(std::move(*robot));
  }
  return std::nullopt;
}

std::string batch_line_text(const BatchLine& line) {
  std::string text = "crobots -m" + line.repetitions + " -l" + line.cycles;
  for (const std::string& robot : line.robots) {
    text.append(" ").append(shell_word(robot));
  }
  return text.append(" <cr >>").append(shell_word(line.log));
}

}  // namespace zentorio
