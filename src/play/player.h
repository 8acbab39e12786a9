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
#include "platform/operating_system.h"
#include "play/dispatcher.h"
#include "play/runner_maker.h"
#include "text/clock.h"

namespace zentorio {

/// What the player runs on: everything it asks of the system goes through
/// these three doors.
struct PlayerSystem {
  PlayerSystem(OperatingSystem& os, EventWaiter& waiter, RunnerMaker& runners)
      : os(os), waiter(waiter), runners(runners), disk(os.disk()), clock(os.clock()) {}
  OperatingSystem& os;   ///< files, locks, directories, programs, streams, threads
  EventWaiter& waiter;   ///< the places' pipes, the stop signals
  RunnerMaker& runners;  ///< where the runs are started
  FileSystem& disk;      ///< os.disk()
  Clock& clock;          ///< os.clock()
};

/// Runs the player with the arguments after its name; the exit status: 0
/// every line played, 1 a line failed or was not run, 2 nothing played (bad
/// input), 128 + the signal when a stop signal ended the play.
int run_player(const std::vector<std::string>& arguments, PlayerSystem& system);

}  // namespace zentorio
