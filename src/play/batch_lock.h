// The batch file's lock: one player a batch file, since a second one would
// play every line again. The file is read through the open that is locked.
#pragma once

#include <memory>
#include <string>

#include "platform/operating_system.h"
#include "play/play_words.h"

namespace zentorio {

/// The batch file locked, and its bytes, read through the open that holds the lock.
struct LockedBatch {
  std::unique_ptr<FileLock> lock;
  std::unique_ptr<ByteSource> source;  ///< none when it cannot be opened
};

/// Opens and locks the batch file `batch_name`; refuses the play when
/// another player holds it.
Step<LockedBatch> lock_batch(const std::string& batch_name, OperatingSystem& os, Words& words);

}  // namespace zentorio
