/*
 * Turns a lock held elsewhere into a refusal; other outcomes pass through, so the caller must
 * check for a null source.
 */
#include "play/batch_lock.h"

namespace zentorio {

Step<LockedBatch> lock_batch(const std::string& batch_name, OperatingSystem& os, Words& words) {
  ReadLock attempt = os.lock_to_read(batch_name);
  if (attempt.outcome == LockOutcome::held) {
    return words.refuse(quoted(batch_name) + " is being played already");
  }
  return LockedBatch{std::move(attempt.lock), std::move(attempt.source)};
}

}  // namespace zentorio
