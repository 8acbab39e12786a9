#include "cycles/cycle_count.h"

#include <string_view>

CycleTally count_cycles(TextReader& log) {
  CycleTally tally;
  std::string_view line;
  while (log.next_line(line, MAX_LOG_LINE)) {
    add_cycle_line(tally, read_cycle_line(line));
  }
  return tally;
}
