// zentorio-standings: the program. Everything it does is in run_standings;
// this is only the real system it runs on.
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/local_time.h"
#include "platform/machine_clock.h"
#include "platform/posix_file_system.h"
#include "platform/standard_input.h"
#include "platform/standard_streams.h"
#include "standings/standings_program.h"

int main(int argc, char** argv) {
  zentorio::PosixFileSystem disk;
  // The callbacks are matched by position, so their order must follow StandingsSystem. `disk` is
  // declared before it and so outlives it. The clock is cut to whole seconds: 1,999,999,999 ns
  // gives 1.
  zentorio::StandingsSystem system{
      disk,
      [] { return zentorio::standard_input_source(); },
      [](std::string_view text) { return zentorio::write_standard_output(text); },
      [](std::string_view text) { return zentorio::write_standard_error(text); },
      [] { return zentorio::machine_clock().wall_nanoseconds() / 1000000000; },
      [](std::int64_t seconds) { return zentorio::local_date_time(seconds); },
      [](const std::string& path) { return zentorio::is_locked_elsewhere(path); },
      [](int seconds) {
        zentorio::sleep_seconds(seconds);
        // Reports true after every sleep, whatever its length.
        return true;
      }};
  // Skips the program's name: with argc 1 the vector is empty.
  return zentorio::run_standings(std::vector<std::string>(argv + 1, argv + argc), system);
}
