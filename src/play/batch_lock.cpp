#include "play/batch_lock.h"

namespace zentorio {

std::unique_ptr<FileLock> lock_batch(const std::string& batch_name, OperatingSystem& os,
                                     Words& words) {
  LockAttempt attempt = os.lock_file(batch_name, false);
  if (attempt.outcome == LockOutcome::held) {
    words.refuse(quoted(batch_name) + " is being played already");
  }
  return std::move(attempt.lock);
}

}  // namespace zentorio
