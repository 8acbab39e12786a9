// The compile check before play: every robot of the lines still to play is
// checked once by the simulator (crobots -c) on the play's own places, and
// the play is refused, before any line runs, when one does not compile.
#pragma once

#include <string>
#include <vector>

#include "play/batch.h"
#include "play/dispatcher.h"
#include "play/play_words.h"
#include "play/runner.h"
#include "text/line_set.h"

namespace zentorio {

/// What the compile check looks at.
struct CompileCheck {
  const Batch& batch;       ///< the batch file read
  const LineSet& done;      ///< the lines played already, whose robots need no check
  const std::string& name;  ///< the batch file's name, for the messages
};

/// Checks the robots of `check` on `places`: nothing when every one
/// compiled, else says which did not and ends the play.
Stopped check_compiles(const CompileCheck& check, std::vector<Runner*> places, EventWaiter& waiter,
                       ToldPlaces& told, Words& words);

}  // namespace zentorio
