// The loop of the play: the lines not yet done are handed to the places in
// the play's order, each run is checked as it ends, and the runs that played
// go to the commits' thread, which appends them to their logs and records
// them done in the journal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/dispatcher.h"
#include "play/journal.h"
#include "play/play_options.h"
#include "play/play_summary.h"
#include "play/play_words.h"
#include "play/runner.h"
#include "text/line_set.h"

namespace zentorio {

/// What the loop plays.
struct LinesToPlay {
  const Batch& batch;               ///< the batch file read
  const LineSet& done;              ///< the lines played already, not played again
  const PlayOptions& options;       ///< the order, the time a run may take, the batch's name
  std::uint32_t seed;               ///< the batch file's cksum, which seeds the even order
  const std::string& journal_path;  ///< for the messages
};

/// How the loop's lines went, and why it ended.
struct LinesPlayed {
  PlayTally tally;
  PlayEnd end;
};

/// Plays `lines` on `places`, starting from `tally` (before and pending
/// known), with the journal started already.
Step<LinesPlayed> play_lines(const LinesToPlay& lines, PlayTally tally, std::vector<Runner*> places,
                             OperatingSystem& os, EventWaiter& waiter, ToldPlaces& told,
                             JournalFile& journal, Words& words);

}  // namespace zentorio
