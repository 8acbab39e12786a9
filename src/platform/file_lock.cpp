#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace zentorio {

namespace {

// flock's lock, held by the open descriptor.
class HeldFlock : public FileLock {
 public:
  explicit HeldFlock(int fd) : fd_(fd) {}
  ~HeldFlock() override { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

LockAttempt lock_file(const std::string& path, bool create) {
  if (!is_usable_name(path)) {
    return {};
  }
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    return {};
  }
  // A look of is_locked_elsewhere holds a shared lock for a moment: a few
  // tries a little apart tell it from a player that holds the lock.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return {LockOutcome::locked, std::make_unique<HeldFlock>(fd)};
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: nobody can hold one either.
      return {LockOutcome::locked, std::make_unique<HeldFlock>(fd)};
    }
    ::usleep(20000);
  }
  ::close(fd);
  return {LockOutcome::held, nullptr};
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
