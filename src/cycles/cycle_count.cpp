#include "cycles/cycle_count.h"

#include <string_view>

namespace zentorio {

CycleTally count_cycles(TextReader& log) {
  CycleTally tally;
  // Only the lines that hold the keyword count: the reader passes over the
  // others without finding where each one ends.
  log.for_each_line_holding(
      MAX_LOG_LINE, {CYCLES_KEYWORD, {}},
      [&](std::string_view line, MarksHeld) { add_cycle_line(tally, read_cycle_line(line)); });
  return tally;
}

}  // namespace zentorio
