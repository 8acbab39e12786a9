#include "play/batch_lock.h"

namespace zentorio {

LockedBatch lock_batch(const std::string& batch_name, OperatingSystem& os, Words& words) {
  ReadLock attempt = os.lock_to_read(batch_name);
  if (attempt.outcome == LockOutcome::held) {
    words.refuse(quoted(batch_name) + " is being played already");
  }
  return {std::move(attempt.lock), std::move(attempt.source)};
}

}  // namespace zentorio
