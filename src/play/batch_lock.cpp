#include "play/play_locks.h"

#include <optional>

namespace zentorio {

std::unique_ptr<FileLock> lock_batch(const std::string& batch_name, OperatingSystem& os,
                                     Words& words) {
  LockAttempt attempt = os.lock_file(batch_name, false);
  if (attempt.outcome == LockOutcome::held) {
    words.refuse(quoted(batch_name) + " is being played already");
  }
  return std::move(attempt.lock);
}

void lock_logs(const Batch& batch, bool create, LogLocks& locks, OperatingSystem& os,
               Words& words) {
  for (std::uint32_t log = 0; log < batch.logs().size(); ++log) {
    const std::string& name = batch.logs()[log];
    const std::size_t line = batch.first_line_of_log(log);
    std::optional<FileIdentity> identity = os.disk().identity(name);
    if ((!identity && !create) || (identity && locks.locked.count(*identity))) {
      continue;  // made after the compile check; or another name of a log locked already
    }
    LockAttempt attempt = os.lock_file(name, create);
    std::unique_ptr<FileLock>& lock = attempt.lock;
    identity = os.disk().identity(name);
    if (attempt.outcome == LockOutcome::held) {
      words.refuse("the log " + quoted(name) + " (line " + std::to_string(line) +
                   ") is being played by another zentorio-play");
    }
    if (!lock || !identity) {
      words.refuse("cannot write the log " + quoted(name) + " (line " + std::to_string(line) + ")");
    }
    locks.locked.insert(*identity);
    locks.locks.push_back(std::move(lock));
  }
}

}  // namespace zentorio
