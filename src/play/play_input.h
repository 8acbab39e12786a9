// What a play reads before it checks anything: the batch file, whole and
// without a wrong line, and its journal, made for this batch file or none.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "play/batch_reading.h"
#include "play/dispatcher.h"
#include "play/journal.h"
#include "play/play_stop.h"
#include "play/play_words.h"

namespace zentorio {

/// The batch file read, and its journal.
struct PlayInput {
  BatchReading reading;
  JournalState journal;
};

/// Reads the batch file `batch_name` from `batch` (none: it could not be
/// opened) and its journal `journal_path`; refuses the play when either
/// cannot be read, the batch file has a wrong line or the journal was made for
/// another batch file.
Step<PlayInput> read_play_input(const std::string& batch_name, std::unique_ptr<ByteSource> batch,
                                const std::string& journal_path, FileSystem& disk,
                                EventWaiter& waiter, Words& words);

}  // namespace zentorio
