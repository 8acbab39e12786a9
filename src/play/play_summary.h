// The summary of a play: the line of results on standard output, what is
// left for the next play on standard error, and the player's exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "play/journal.h"
#include "play/play_words.h"
#include "text/clock.h"

namespace zentorio {

/// How a play's lines went.
struct PlayTally {
  std::size_t before = 0;    ///< lines played by earlier plays
  std::size_t pending = 0;   ///< lines this play was to play
  std::size_t played = 0;    ///< of those, played and committed
  std::size_t failed = 0;    ///< of those, failed and not appended
  std::int64_t started = 0;  ///< the steady clock when the lines began
};

/// Why the lines of a play ended.
struct PlayEnd {
  int signal = 0;              ///< the stop signal that ended it, or 0
  bool commit_failed = false;  ///< the journal or a log could not be written
  bool places_gone = false;    ///< every machine of the play left it
};

/// Writes the summary of the play of `batch_name`, notes the lines that
/// failed in `journal` for --status, and returns the exit status.
int play_summary(const std::string& batch_name, const PlayTally& tally, const PlayEnd& end,
                 JournalFile& journal, Clock& clock, Words& words);

}  // namespace zentorio
