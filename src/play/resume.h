// Where a play resumes: the runs a killed play left cut in its logs are cut
// back (and those it left whole count as done), the file cr is made, and
// the journal is started afresh with the lines done, before the first line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "play/batch.h"
#include "play/journal.h"
#include "play/play_words.h"
#include "text/line_set.h"

namespace zentorio {

/// Undoes the appends of `open_intents` that a kill cut, and returns the
/// lines whose runs it left whole; ends the play, refused, when a log cannot be
/// cut back or holds bytes after the cut that the player did not append.
Step<std::vector<std::size_t>> recover(const Batch& batch, const std::vector<Intent>& open_intents,
                                       const std::string& batch_name, FileSystem& disk,
                                       Words& words);

/// Makes cr, the simulator's input, when it is missing.
Stopped create_cr(FileSystem& disk, Words& words);

/// What the journal starts from.
struct JournalStart {
  const std::string& checksum;      ///< the batch file's checksum, the journal's header
  const LineSet& done;              ///< the lines done, with those recovered
  const std::string& journal_path;  ///< where it goes
};

/// Puts the journal of `start` in place and returns it, open to append.
Step<std::unique_ptr<JournalFile>> start_journal(const JournalStart& start, FileSystem& disk,
                                                 Words& words);

}  // namespace zentorio
