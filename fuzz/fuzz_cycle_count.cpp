// The cycles counter over any log bytes: no crash, no sanitizer report; the
// figures of count_cycles are those of every line, as next_line reads it, passed
// through read_cycle_line; and the counter's dialogue, reading the log twice,
// shows those figures and their running totals.
//
// Input: the first byte is how many bytes the log hands out a read (0: all it
// is asked for); the rest is the log, where the bytes 0xF0 to 0xF3 stand for
// "cycles =", "Match      1:  ", ":" after 19 digits that pass 63 bits, and a
// line of 300 "x", so that the fuzzer soon writes games, figures too large and
// lines cut at the longest log line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chunked_source.h"
#include "cycles/cycle_count.h"
#include "cycles/cycles_counter.h"
#include "dialogue/format.h"
#include "dialogue/limits.h"
#include "memory_file_system.h"
#include "scripted_console.h"

namespace zentorio {
namespace {

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto step_byte = static_cast<unsigned char>(input[0]);
  std::string log;
  for (const char c : input.substr(1)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xF0) {
      log += "cycles =";
    } else if (byte == 0xF1) {
      log += "Match      1:  ";
    } else if (byte == 0xF2) {
      log += "9999999999999999999:";
    } else if (byte == 0xF3) {
      log += std::string(300, 'x') + "\n";
    } else {
      log += c;
    }
  }
  const std::size_t step = step_byte == 0 ? log.size() + 1 : step_byte;

  // The plain rule: every line, cut to the longest log line.
  CycleTally plain;
  TextReader lines(chunked(log, log.size() + 1));
  std::string_view line;
  while (lines.next_line(line, MAX_LOG_LINE)) {
    add_cycle_line(plain, read_cycle_line(line));
  }
  TextReader counted(chunked(log, step));
  const CycleTally fast = count_cycles(counted);
  if (fast.games != plain.games || fast.cycles != plain.cycles) __builtin_trap();

  // The dialogue, the same log read twice.
  MemoryFileSystem disk;
  disk.files["a.log"] = log;
  ScriptedConsole console("a\rSa\rn");
  run_cycles_counter(console.console, disk);
  CycleTally total = plain;
  add_to_tally(total, plain);
  const std::string figures = "Partite giocate         -> " + format_whole(plain.games) +
                              "\r\nMedia cicli per partita -> " +
                              format_whole(average_cycles(plain)) + "\r\n";
  const std::string totals = "Partite globali giocate         -> " + format_whole(total.games) +
                             "\r\nMedia globale cicli per partita -> " +
                             format_whole(average_cycles(total)) + "\r\n";
  const std::string& shown = console.shown();
  const std::size_t first = shown.find(figures);
  if (first == std::string::npos || shown.find(figures, first + 1) == std::string::npos ||
      shown.find(totals) == std::string::npos) {
    __builtin_trap();
  }
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
