// Advisory locks on files (flock), held while the lock object lives: one
// player a batch file and one writer a log, also across machines' shared
// directories where the file system supports it.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/path_target.h"

namespace zentorio {

/// A lock held on a file; given back when destroyed (or when the program ends).
class FileLock {
 public:
  FileLock() = default;
  virtual ~FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
};

/// What taking a lock found.
enum class LockOutcome {
  locked,       ///< the lock is ours
  held,         ///< another process holds it
  cannot_open,  ///< the file cannot be opened (or created)
};

/// What lock_to_read found: the lock, and the file's bytes through the same open.
struct ReadLock {
  LockOutcome outcome = LockOutcome::cannot_open;
  std::unique_ptr<FileLock> lock;      ///< set when `outcome` is locked
  std::unique_ptr<ByteSource> source;  ///< the file's bytes from its start, when locked
};

/// Opens `path` to read it (as FileSystem::open_for_reading), and takes the
/// lock on that open without waiting: what is read is the file locked. The
/// lock is never passed on to a child.
ReadLock lock_to_read(const std::string& path);

/// What an open file is, as its descriptor tells it: no second look by name.
struct OpenFileFacts {
  TargetKind kind = TargetKind::regular;
  FileIdentity identity;
  std::uint64_t size = 0;  ///< its length at the open
};

/// A file opened to be locked. What it is is known before the lock is
/// taken, so that one open both checks a file and locks that same file;
/// the lock, once taken, holds while the object lives.
class LockableFile : public FileLock {
 public:
  /// What the open file is.
  virtual const OpenFileFacts& facts() const = 0;
  /// Takes the lock without waiting: `locked`, or `held` by another process.
  virtual LockOutcome lock() = 0;
  /// Reads up to `length` bytes from `offset` (fewer at the end), or why it cannot.
  virtual Result<std::string> read_at(std::uint64_t offset, std::size_t length) = 0;
};

/// What open_to_lock found at a path.
struct LockOpening {
  std::unique_ptr<LockableFile> file;  ///< set when it was opened
  bool missing = false;                ///< nothing was there, and nothing was made
};

/// Opens `path` as a file to append to and to lock, never waiting on it: a
/// FIFO or a device may be opened, so that its kind is known, but it is never
/// written. It is opened to be read too where that is allowed. With `create`,
/// a missing file is made empty. Nothing opened (and not missing) is a file
/// that cannot be written, or no file at all: a directory, a name that leads
/// nowhere. The descriptor is never passed on to a child.
LockOpening open_to_lock(const std::string& path, bool create);

/// Whether another process holds the lock on `path` now. A look taken in
/// passing: a shared lock tried and given back at once.
bool is_locked_elsewhere(const std::string& path);

}  // namespace zentorio
