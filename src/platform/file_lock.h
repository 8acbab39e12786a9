// Advisory locks on files (flock), held while the lock object lives: one
// player a batch file and one writer a log, also across machines' shared
// directories where the file system supports it.
#pragma once

#include <memory>
#include <string>

namespace zentorio {

/// A lock held on a file; given back when destroyed (or when the program ends).
class FileLock {
 public:
  FileLock() = default;
  virtual ~FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
};

/// What lock_file found.
enum class LockOutcome {
  locked,       ///< the lock is ours
  held,         ///< another process holds it
  cannot_open,  ///< the file cannot be opened (or created)
};

/// What lock_file found, and the lock when it is ours.
struct LockAttempt {
  LockOutcome outcome = LockOutcome::cannot_open;
  std::unique_ptr<FileLock> lock;  ///< set when `outcome` is locked
};

/// Takes the lock on `path` without waiting, creating the file (empty) when
/// `create` is set and it is missing. The lock is never passed on to a child.
LockAttempt lock_file(const std::string& path, bool create);

/// Whether another process holds the lock on `path` now. A look taken in
/// passing: a shared lock tried and given back at once.
bool is_locked_elsewhere(const std::string& path);

}  // namespace zentorio
