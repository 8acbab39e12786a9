// The player's batch-line parser over any line: no crash, no sanitizer report;
// a line it reads formats, through batch_line_text, to a line that reads back to
// the same settings, robots and log (and, for a line without quotes, to the very
// same text), so what the player checks is what the shell would run; and the
// creator, given what was read, writes that formatted line. A word quoted that
// needs no quotes ('a.r') is read, and formats without them.
//
// Input: the line, where the bytes 0xF0 to 0xF5 stand for "crobots -m", " -l",
// " <cr >>", ".log", "'\''" and " a.r", so that the fuzzer soon writes lines of
// the creator's form, quoted names among them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "creator/batch_line.h"
#include "fuzz_pieces.h"

namespace zentorio {
namespace {

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      with_pieces(data, size, {"crobots -m", " -l", " <cr >>", ".log", "'\\''", " a.r"});
  const std::optional<BatchLine> line = parse_batch_line(text);
  if (!line) return 0;
  if (line->robots.size() < 2 || line->robots.size() > 4 || !line->log.ends_with(".log")) {
    __builtin_trap();
  }
  // What was read formats to a line that reads back to it; a line without a
  // quote is that line itself, byte for byte.
  const std::string formatted = batch_line_text(*line);
  const std::optional<BatchLine> again = parse_batch_line(formatted);
  if (!again || *again != *line) __builtin_trap();
  if (text.find('\'') == std::string::npos && formatted != text) __builtin_trap();
  // The creator, given the settings, robots and log read, writes that line.
  CreatorSession session;
  session.robot_names = line->robots;
  session.robot_count = static_cast<int>(line->robots.size());
  session.robots_per_match = session.robot_count;
  session.repetitions_text = line->repetitions;
  session.cycles_text = line->cycles;
  session.redirect_base = line->log.substr(0, line->log.size() - 4);
  if (format_batch_line(session, {1, 2, 3, 4}) != formatted) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
