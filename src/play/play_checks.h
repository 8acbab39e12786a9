// The checks before play: what would make every run of a line fail, wait for
// ever or make the standings wrong hours into a play is refused before the
// first line runs, each fault named with the lines it is in.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/forbidden_files.h"
#include "play/host_list.h"
#include "play/play_options.h"
#include "play/play_words.h"

namespace zentorio {

/// The tools a play needs, found.
struct PlayTools {
  std::optional<HostList> hosts;  ///< the hosts of -S, if given
  bool plays_here = true;         ///< runs are played on this machine
  std::string parallel;           ///< GNU parallel's path, with -S
};

/// Reads the hosts of -S and refuses a play whose tools (GNU parallel and
/// perl with -S, the simulator where it plays here) are not installed.
Step<PlayTools> check_tools(const PlayOptions& options, OperatingSystem& os, Words& words);

/// What the checks before play look at.
struct BeforePlay {
  const Batch& batch;               ///< the batch file read
  const std::string& batch_name;    ///< its name
  const std::string& journal_path;  ///< its journal's name, which no log may be
  bool to_hosts;                    ///< robot files are sent to other hosts (-S)
};

/// Refuses a line that asks for no match or for more than the simulator counts.
Stopped check_repetitions(const BeforePlay& what, Words& words);

/// Refuses robot files that are missing, empty, named too long for the
/// simulator to print, or (sent to hosts) named outside the current directory.
Stopped check_robot_files(const BeforePlay& what, FileSystem& disk, Words& words);

/// Refuses cr, every run's standard input, when it is not a regular file of
/// its own that the simulator can read, or is one of `forbidden`.
Stopped check_cr(const ForbiddenFiles& forbidden, OperatingSystem& os, Words& words);

}  // namespace zentorio
