// The locks of a play: one player a batch file (a second one would play
// every line again) and one writer a log (a second play naming it would mix
// its runs in, and a cut-back would meet its bytes).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/play_words.h"

namespace zentorio {

/// The locks of a play's logs, each log once under any of its names.
struct LogLocks {
  std::vector<std::unique_ptr<FileLock>> locks;
  std::set<FileIdentity> locked;  ///< the logs locked
};

/// Locks the batch file `batch_name`; refuses the play when another player
/// holds it.
std::unique_ptr<FileLock> lock_batch(const std::string& batch_name, OperatingSystem& os,
                                     Words& words);

/// Adds to `locks` the logs of `batch` not locked yet: those there, or with
/// `create` every one, made empty where missing; refuses the play when one
/// is held elsewhere or cannot be written.
void lock_logs(const Batch& batch, bool create, LogLocks& locks, OperatingSystem& os, Words& words);

}  // namespace zentorio
