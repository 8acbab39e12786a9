// The batch file's lock: one player a batch file, since a second one would
// play every line again.
#pragma once

#include <memory>
#include <string>

#include "platform/operating_system.h"
#include "play/play_words.h"

namespace zentorio {

/// Locks the batch file `batch_name`; refuses the play when another player
/// holds it.
std::unique_ptr<FileLock> lock_batch(const std::string& batch_name, OperatingSystem& os,
                                     Words& words);

}  // namespace zentorio
