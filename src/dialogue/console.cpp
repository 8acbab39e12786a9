/*
 * Turns what the line editor reads into the dialogue's answers: a key, a text, a number or a
 * yes/no. Both number readers share one word reader and one parser, and differ in whether a
 * malformed word throws or yields nothing.
 */
#include "dialogue/console.h"

#include "dialogue/typed_number.h"
#include "text/ascii.h"

namespace zentorio {

namespace {

constexpr std::size_t MAX_NUMBER_WORD = 32;

}  // namespace

// The class declares screen_ before keyboard_, so screen_ is already constructed when it is passed
// on here; the order of the two members matters.
Console::Console(KeyboardInput& keyboard, ScreenOutput& screen, Clock& clock)
    : screen_(screen), keyboard_(keyboard, screen_), clock_(clock) {}

char Console::read_key_answer() {
  return upper_letter(static_cast<char>(keyboard_.read_key("read_key_answer")));
}

std::string Console::read_text_answer(std::size_t max) {
  std::string line = keyboard_.read_line("read_text_answer");
  if (line.size() > max) {
    line.resize(max);
  }
  return line;
}

std::string Console::read_number_word() {
  for (;;) {
    const std::string line = keyboard_.read_line("read_number_answer");
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) {
      ++start;
    }
    if (start == line.size()) {
      continue;  // an empty or blank line: keep waiting on the next one
    }
    std::size_t end = start;
    // A word past the limit loses its tail, and the part kept is then parsed as if it were
    // complete.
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

bool read_yes_no_answer(Console& console, Default preset) {
  const char key = console.read_key_answer();
  // A key that is neither S nor N takes the preset: Enter gives no under Default::no and yes under
  // Default::yes.
  const bool yes = preset == Default::no ? key == 'S' : key != 'N';
  console.write_line(yes ? "S" : "N");
  return yes;
}

}  // namespace zentorio
