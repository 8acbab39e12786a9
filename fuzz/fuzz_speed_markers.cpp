// rapimet over any processor class, any times of its marker files and any keys
// typed at its notice: no crash, no sanitizer report, exit code 0, and the
// screen ends with the one ending the plain rule gives: the class error for an
// argument not beginning with 2, 3 or 4; the files error when a marker is
// missing or a directory; the time error when the corrected duration E - c is
// not above 0; otherwise N = 100 x round(W / (E - c) / 100), halves up.
//
// Input: the first byte says which markers are there (bit 0 START.LOG, bit 1
// END.LOG; bit 2 makes START.LOG a directory), the next six are their times of
// day (hours, minutes and seconds, each taken modulo 24, 60 or 61 as the clock
// of the file system gives them), the eighth the length of the argument, which
// follows; the rest is typed at the notice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory_file_system.h"
#include "scripted_console.h"
#include "speedmeter/rapimet.h"

namespace zentorio {
namespace {

// The ending the rule gives, as the screen's last lines show it.
std::string expected_ending(std::string_view argument, bool start, bool end, TimeOfDay from,
                            TimeOfDay to) {
  std::int64_t work = 0;
  std::int64_t correction = 0;
  switch (argument.empty() ? '\0' : argument.front()) {
    case '2':
      work = 20001000, correction = 4;
      break;
    case '3':
      work = 40002000, correction = 2;
      break;
    case '4':
      work = 100005000, correction = 1;
      break;
    default:
      return "\r\nErrore ... CPU non specificata o errata!\r\n";
  }
  if (!start || !end) return "Errore ... files non trovati!\r\n\a\r\n";
  const std::int64_t seconds = (to.hours - from.hours) * 3600 + (to.minutes - from.minutes) * 60 +
                               (to.seconds - from.seconds) - correction;
  if (seconds <= 0) return "Errore, tempo non valido!\r\n\a\r\n";
  // round(W / (100 s)) with halves up is floor((2 W + 100 s) / (200 s)).
  const std::int64_t hundreds = (2 * work + 100 * seconds) / (200 * seconds);
  return "\r\nQuesto PC lavora a " + std::to_string(hundreds * 100) + " Rapimet!\r\n";
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const auto at = [&](std::size_t i) { return static_cast<int>(data[i]); };
  const int markers = at(0);
  const TimeOfDay from{at(1) % 24, at(2) % 60, at(3) % 61};
  const TimeOfDay to{at(4) % 24, at(5) % 60, at(6) % 61};
  const std::string_view rest(reinterpret_cast<const char*>(data) + 8, size - 8);
  const std::string_view argument = rest.substr(0, static_cast<std::size_t>(at(7)));
  const std::string typed(rest.substr(argument.size()));

  MemoryFileSystem disk;
  const bool start_is_directory = (markers & 4) != 0;
  if ((markers & 1) != 0) {
    if (start_is_directory) {
      disk.directories.insert("START.LOG");
    } else {
      disk.files["START.LOG"] = "";
      disk.times["START.LOG"] = from;
    }
  }
  if ((markers & 2) != 0) {
    disk.files["END.LOG"] = "";
    disk.times["END.LOG"] = to;
  }
  ScriptedKeyboard keyboard(typed);
  CapturedScreen screen;
  if (run_rapimet(argument, keyboard, screen, disk) != 0) __builtin_trap();
  const std::string ending = expected_ending(argument, (markers & 1) != 0 && !start_is_directory,
                                             (markers & 2) != 0, from, to);
  if (!screen.text.ends_with(ending)) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
