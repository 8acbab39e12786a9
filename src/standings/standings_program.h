// zentorio-standings: the command line, the logs and the batch file read, the
// table written, the files replaced whole; with --watch, again and again while
// a play of the batch file runs. The system it runs on comes in from main.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "text/byte_stream.h"

namespace zentorio {

/// What the program needs of the system.
struct StandingsSystem {
  FileSystem& disk;
  /// Standard input, for a log named "-".
  std::function<std::unique_ptr<ByteSource>()> standard_input;
  std::function<bool(std::string_view)> write_output;
  std::function<bool(std::string_view)> write_error;
  /// Seconds since the epoch, now.
  std::function<std::int64_t()> now;
  /// A moment as a person reads it.
  std::function<std::string(std::int64_t)> local_time;
  /// Whether a play of the batch file `path` runs now.
  std::function<bool(const std::string& path)> play_runs;
  /// Waits `seconds`; false when the program is asked to stop.
  std::function<bool(int seconds)> wait;
};

/// Runs the program with `arguments` (without the program's name); the exit code.
int run_standings(const std::vector<std::string>& arguments, StandingsSystem& system);

}  // namespace zentorio
