// The standings reading over any log bytes: no crash, no sanitizer report;
// the log handed out in pieces gives the same tallies as the whole; and the
// result is sound: every likelihood between 0 and 1, every interval in order,
// every file written (the JSON library refuses a name that is not UTF-8).
//
// Input: the first byte is how many bytes the log hands out a read (0: all
// it is asked for), the second picks the robots: odd, the log's own names;
// even, the first names the log prints are named (as a batch file names
// them). The rest is the log, where the bytes 0xF0 to 0xF7 stand for "wins=",
// "Match", "   (1)", ": wins=", " ties=", "1:", "rook.r" and "\n\n", so that
// the fuzzer soon writes score lines in the simulator's layout and headers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_source.h"
#include "standings/standings_figures.h"
#include "standings/standings_files.h"
#include "standings/standings_page.h"
#include "standings/standings_reading.h"
#include "standings/standings_table.h"

namespace zentorio {
namespace {

StandingsTallies read_with(const ReadingSetup& setup, const std::string& log, std::size_t step) {
  StandingsReading reading(setup);
  TextReader reader(chunked(log, step));
  reading.read_log(reader);
  return reading.finish();
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto step_byte = static_cast<unsigned char>(input[0]);
  const bool found = (static_cast<unsigned char>(input[1]) & 1) != 0;
  input.remove_prefix(2);
  static const char* const words[] = {
      "wins=", "Match", "   (1)", ": wins=", " ties=", "1:", "rook.r", "\n\n"};
  std::string log;
  for (const char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0 && byte <= 0xF7) {
      log += words[byte - 0xF0];
    } else {
      log += c;
    }
  }
  ReadingSetup setup;
  if (!found) {
    // The names the log prints, as a batch file would name them.
    std::string_view rest = log;
    for (std::size_t line_end = 0; !rest.empty() && setup.robots.size() < 4;
         rest.remove_prefix(line_end)) {
      line_end = std::min(rest.find('\n'), rest.size()) + 1;
      for (const PrintedName& name : printed_score_names(rest.substr(0, line_end - 1))) {
        bool known = false;
        for (const std::string& robot : setup.robots) known = known || robot == name.name;
        if (!known && !name.holds_blank && setup.robots.size() < 4) {
          setup.robots.emplace_back(name.name);
        }
      }
      if (line_end > rest.size()) break;
    }
  }
  const StandingsTallies whole = read_with(setup, log, log.size() + 1);
  const StandingsTallies pieces =
      read_with(setup, log, step_byte == 0 ? log.size() + 1 : step_byte);
  if (whole.robots != pieces.robots || whole.notes.runs != pieces.notes.runs) {
    __builtin_trap();
  }
  const StandingsResult result = standings_of(whole, {3, 1});
  for (const RobotStanding& robot : result.robots) {
    if (robot.above_next && !(*robot.above_next >= 0.0 && *robot.above_next <= 1.0)) {
      __builtin_trap();
    }
    if (!(robot.low <= robot.high)) {
      __builtin_trap();
    }
  }
  for (const PairStanding& pair : result.pairs) {
    if (pair.share && !(pair.low <= pair.high)) {
      __builtin_trap();
    }
  }
  const std::string written = standings_text(result) + reading_warnings(result) +
                              robots_csv(result) + pairs_csv(result) + standings_json(result) +
                              standings_page(result);
  return written.empty() ? 1 : 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
