// zentorio-play: plays a tournament batch file written by zentorio's creator
// on every core of this machine and on others (GNU parallel is the engine for
// other machines). Each run's output is appended whole to the log its line
// names; a journal beside the batch file lets a play that was killed go on
// where it stopped, with no run lost, doubled or cut; and a run that would
// make the standings wrong (a robot that did not compile, a match without
// the line's robots) is reported and never appended.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "play/dispatcher.h"
#include "text/clock.h"

namespace zentorio {

/// What the player runs on.
struct PlayerSystem {
  FileSystem& disk;
  Clock& clock;
  EventWaiter& waiter;
  bool terminal = false;  ///< standard error is a terminal
};

/// Runs the player with the arguments after its name; the exit status: 0
/// every line played, 1 a line failed or was not run, 2 nothing played (bad
/// input), 128 + the signal when a stop signal ended the play.
int run_player(const std::vector<std::string>& arguments, PlayerSystem& system);

}  // namespace zentorio
