// tally_log over any roster and any log bytes: no crash, no sanitizer report,
// and the tallies of the fast log reading equal those of the plain score-line
// rule (tally_log_plainly).
//
// Input: the first byte is the roster size (mod 101), the second how many
// bytes the log hands out a read (0: all it is asked for), then the names,
// each ended by a byte 10 (new_robot cuts it to a roster name); the rest is
// the log, where the bytes 0xE0 to 0xEF stand for roster names, 0xF0 for
// "wins=", 0xF1 for "Match", 0xF2 for "   (1)", 0xF3 for ": wins=", 0xF4
// for " ties=" and 0xF5 for "1:", so that the fuzzer soon writes score lines
// in the simulator's layout and headers, and fills end inside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_source.h"
#include "parser/log_reading.h"
#include "score_line_rule.h"

namespace zentorio {
namespace {

// One input of the fuzzer.
int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t count = static_cast<unsigned char>(input[0]) % (MAX_ROBOTS + 1);
  const auto step_byte = static_cast<unsigned char>(input[1]);
  const std::size_t step = step_byte == 0 ? input.size() : step_byte;
  input.remove_prefix(2);
  std::vector<RobotTally> roster;
  for (std::size_t i = 0; i < count && !input.empty(); ++i) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    if (end > 0) roster.push_back(new_robot(input.substr(0, end)));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  std::string log_bytes;
  for (const char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xE0 && byte <= 0xEF && !roster.empty()) {
      log_bytes += roster[(byte - 0xE0u) % roster.size()].name;
    } else if (byte == 0xF0) {
      log_bytes += "wins=";
    } else if (byte == 0xF1) {
      log_bytes += "Match";
    } else if (byte == 0xF2) {
      log_bytes += "   (1)";
    } else if (byte == 0xF3) {
      log_bytes += ": wins=";
    } else if (byte == 0xF4) {
      log_bytes += " ties=";
    } else if (byte == 0xF5) {
      log_bytes += "1:";
    } else {
      log_bytes += c;
    }
  }
  input = log_bytes;

  TextReader fast_log(chunked(std::string(input), step));
  const std::vector<RobotTally> fast = tally_log(fast_log, roster);

  // The same log read by the plain rule.
  TextReader plain_log(chunked(std::string(input), input.size() + 1));
  const std::vector<RobotTally> plain = tally_log_plainly(plain_log, roster);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i].games != fast[i].games || plain[i].wins != fast[i].wins ||
        plain[i].ties != fast[i].ties) {
      __builtin_trap();
    }
  }
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
