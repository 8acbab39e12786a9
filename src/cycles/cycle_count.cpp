#include "cycles/cycle_count.h"

#include <string_view>

CycleTally count_cycles(TextReader& log) {
  CycleTally tally;
  std::string_view line;
  // Only the lines that hold the keyword count: the reader passes over the
  // others without finding where each one ends.
  while (log.next_line_holding(line, MAX_LOG_LINE, {CYCLES_KEYWORD, {}})) {
    add_cycle_line(tally, read_cycle_line(line));
  }
  return tally;
}
