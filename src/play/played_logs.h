// The logs of a play, each opened once: what it is is checked on the open
// file, and that same open is locked, with no look by name between the check
// and the lock. One writer a log: a second play naming it would mix its runs
// in, and a cut-back would meet its bytes. A log that is not there yet is
// checked by the place its name leads to, and made (and locked) only after
// the compile check, so that a play refused by it leaves no empty logs.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/forbidden_files.h"
#include "play/play_words.h"

namespace zentorio {

/// A log opened and locked, under the first of its names in the batch file.
struct LockedLog {
  std::string name;
  std::unique_ptr<LockableFile> file;
};

/// The logs of a play opened and locked so far, each once under any of its names.
struct PlayedLogs {
  std::vector<LockedLog> locked;      ///< in the order of the batch file's logs
  std::set<FileIdentity> locked_ids;  ///< the logs locked
  std::vector<bool> opened;  ///< by log number: its log is locked, under this or another name
};

/// Opens and locks the logs of `batch` not opened yet: those there, or with
/// `create` every one, made empty where missing. Ends the play (refused) when
/// one is not a regular file, is one of `forbidden`, cannot be written or is
/// held by another player; without `create`, also when a missing one would be
/// made where it cannot be, or at one of `forbidden`.
Stopped open_played_logs(const Batch& batch, const ForbiddenFiles& forbidden, bool create,
                         PlayedLogs& logs, OperatingSystem& os, Words& words);

/// Says of each log in `logs` that held a simulator run when it was opened
/// that this play appends after it, and that the standings will count both:
/// asked of a play with no journal.
void tell_runs_already_there(const PlayedLogs& logs, Words& words);

}  // namespace zentorio
