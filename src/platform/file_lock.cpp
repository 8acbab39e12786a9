#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/posix_file_system.h"

namespace zentorio {

namespace {

// Takes flock's lock on `fd` without waiting: false when another process
// holds it. A look of is_locked_elsewhere holds a shared lock for a moment: a
// few tries a little apart tell it from a player that holds the lock.
bool take_flock(int fd) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return true;  // a file system without locks: nobody can hold one either
    }
    ::usleep(20000);
  }
  return false;
}

// flock's lock, held by the open descriptor.
class HeldFlock : public FileLock {
 public:
  explicit HeldFlock(int fd) : fd_(fd) {}
  ~HeldFlock() override { ::close(fd_); }

 private:
  int fd_;
};

TargetKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return TargetKind::regular;
  if (S_ISDIR(mode)) return TargetKind::directory;
  if (S_ISFIFO(mode)) return TargetKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TargetKind::device;
  return TargetKind::other;
}

// An open descriptor, what it is, and flock's lock on it once taken.
class OpenFlockable : public LockableFile {
 public:
  OpenFlockable(int fd, const OpenFileFacts& facts) : fd_(fd), facts_(facts) {}
  ~OpenFlockable() override { ::close(fd_); }
  const OpenFileFacts& facts() const override { return facts_; }
  LockOutcome lock() override { return take_flock(fd_) ? LockOutcome::locked : LockOutcome::held; }
  Result<std::string> read_at(std::uint64_t offset, std::size_t length) override {
    return read_descriptor_at(fd_, offset, length);
  }

 private:
  int fd_;
  OpenFileFacts facts_;
};

}  // namespace

ReadLock lock_to_read(const std::string& path) {
  const int fd = open_readable_file(path);
  if (fd < 0) {
    return {};
  }
  if (!take_flock(fd)) {
    ::close(fd);
    return {LockOutcome::held, nullptr, nullptr};
  }
  // The source reads through a copy of the descriptor: one open, one lock,
  // kept until the lock goes, whenever the source is done with.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    ::close(fd);
    return {};
  }
  return {LockOutcome::locked, std::make_unique<HeldFlock>(fd), descriptor_source(copy)};
}

// Opened for writing: a file that cannot be written is known at the open,
// and a lock on a network file system that emulates flock with record locks
// needs a descriptor that writes. For reading too where allowed, so that what
// the log holds can be looked at. O_NONBLOCK keeps a FIFO from holding the
// open; O_NOCTTY keeps a terminal from becoming this program's.
LockOpening open_to_lock(const std::string& path, bool create) {
  if (!is_usable_name(path)) {
    return {};
  }
  const int flags = O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0);
  int fd = ::open(path.c_str(), O_RDWR | flags, 0666);
  if (fd < 0 && errno == EACCES) {
    fd = ::open(path.c_str(), O_WRONLY | flags, 0666);
  }
  if (fd < 0) {
    LockOpening opening;
    opening.missing = errno == ENOENT && !create;
    return opening;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return {};
  }
  const OpenFileFacts facts{
      kind_of(info.st_mode),
      {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
      S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0};
  return {std::make_unique<OpenFlockable>(fd, facts), false};
}

bool is_locked_elsewhere(const std::string& path) {
  if (!is_usable_name(path)) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace zentorio
