// The player's command line over any words: no crash, no sanitizer report; a
// command line refused says why or shows the usage; one read asks for counts
// of 1 or more; and written out again, option by option, it reads back the
// same.
//
// Input: the words, each ended by a NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/play_options.h"

namespace zentorio {
namespace {

bool same(const PlayOptions& a, const PlayOptions& b) {
  return a.jobs == b.jobs && a.hosts == b.hosts && a.in_order == b.in_order &&
         a.timeout_seconds == b.timeout_seconds && a.status == b.status && a.help == b.help &&
         a.batch == b.batch;
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (const char c : std::string_view(reinterpret_cast<const char*>(data), size)) {
    if (c == '\0') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  if (words.back().empty()) words.pop_back();
  const OptionsReading reading = read_play_options(words);
  if (!reading.options) {
    if (reading.problem.empty() && !reading.show_usage) __builtin_trap();
    return 0;
  }
  const PlayOptions& options = *reading.options;
  if (!reading.problem.empty() || reading.show_usage) __builtin_trap();
  if ((options.jobs && *options.jobs < 1) ||
      (options.timeout_seconds && *options.timeout_seconds < 1)) {
    __builtin_trap();
  }
  std::vector<std::string> again;
  if (options.jobs) again.insert(again.end(), {"-j", std::to_string(*options.jobs)});
  if (!options.hosts.empty()) again.insert(again.end(), {"-S", options.hosts});
  if (options.in_order) again.push_back("--in-order");
  if (options.timeout_seconds) {
    again.insert(again.end(), {"--timeout", std::to_string(*options.timeout_seconds)});
  }
  if (options.status) again.push_back("--status");
  if (options.help) again.push_back("-h");
  again.insert(again.end(), {"--", options.batch});
  const OptionsReading reread = read_play_options(again);
  if (!reread.options || !same(*reread.options, options)) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
