// The player's command line: zentorio-play [-j N] [-S HOSTS] [--in-order]
// [--timeout SECONDS] [BATCH], zentorio-play --status [BATCH], and -h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zentorio {

/// What the command line asks for.
struct PlayOptions {
  std::optional<int> jobs;             ///< -j: runs at once on each machine
  std::string hosts;                   ///< -S: GNU parallel's host list, as given
  bool in_order = false;               ///< --in-order: the batch file's order
  std::optional<int> timeout_seconds;  ///< --timeout: a run that takes longer fails
  bool status = false;                 ///< --status: how far a play is
  bool help = false;                   ///< -h, --help
  std::string batch = "start";
};

/// The command line read, or why it cannot be.
struct OptionsReading {
  std::optional<PlayOptions> options;
  std::string problem;      ///< a message for an option's value, when there is one
  bool show_usage = false;  ///< the usage goes with it (an unknown option, an operand too many)
};

/// Reads the arguments after the program's name. Options come before the
/// batch file; "--" ends them.
OptionsReading read_play_options(const std::vector<std::string>& arguments);

/// The usage text of -h.
extern const char* const PLAY_USAGE;

}  // namespace zentorio
