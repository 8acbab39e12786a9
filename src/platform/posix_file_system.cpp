/*
 * Carries out the file operations with system calls on descriptors and names. Names are checked
 * for NUL bytes before they reach a call, and failures come back as nullptr, nothing or a Status
 * with the system's text; only a failing read of a source throws. Opens for reading and appending
 * use O_NONBLOCK so that a FIFO cannot hold them, then clear it so that later transfers wait
 * normally. The descriptor then belongs to a FileSource or an AppendingDescriptor, which closes it
 * on destruction. Writing a file whole is handed to open_for_replacing.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/file_replacement.h"
#include "text/name_pattern.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

// Owns its descriptor from construction on, so whoever passes one in must not close it.
class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }

  // A signal that interrupts the read only starts it again. A return of 0 for a non-empty buffer
  // is the end of the file, not an error.
  std::size_t read_some(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        throw RunTimeError{READ_ERROR, "read_line"};
      }
    }
  }

  // Only a regular file has a length known in advance; for a FIFO or a device st_size says nothing
  // about the bytes to come.
  std::optional<std::uint64_t> size_in_bytes() const override {
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
  }

 private:
  int fd_;
};

}  // namespace

// Returns a blocking descriptor that the caller must close, or -1.
int open_readable_file(const std::string& path) {
  if (!is_usable_name(path)) {
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  // Opening a directory read-only succeeds, so it has to be turned away here. O_NONBLOCK is
  // cleared because a read from an empty FIFO with a writer would otherwise fail with EAGAIN,
  // which read_some throws as a read error.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Uses pread, so the descriptor's own position does not move. It repeats until `length` bytes are
// there or the file ends: from a 5-byte file, offset 1 and length 64 give 4 bytes, then a count of
// 0 stops the loop and the string is cut to 4.
Result<std::string> read_descriptor_at(int fd, std::uint64_t offset, std::size_t length) {
  std::string bytes(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    const ssize_t count =
        ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return Status::failure(std::strerror(errno));
    }
    if (count == 0) {
      break;
    }
    got += static_cast<std::size_t>(count);
  }
  bytes.resize(got);
  return bytes;
}

// The source takes over `fd` and closes it when destroyed.
std::unique_ptr<ByteSource> descriptor_source(int fd) { return std::make_unique<FileSource>(fd); }

namespace {

FileIdentity identity_of(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

// Keeps the identity taken from the descriptor at the open, so it still tells which file this is
// after the name is renamed or removed.
class AppendingDescriptor : public AppendingFile {
 public:
  AppendingDescriptor(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~AppendingDescriptor() override { ::close(fd_); }

  std::optional<std::uint64_t> size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
  }

  // One write may take only part of the bytes, so the part taken is dropped and the rest tried
  // again. O_APPEND, set at the open, puts each part at the end of the file. After a failure the
  // earlier parts remain in the file.
  Status append(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) {
        continue;
      }
      if (put <= 0) {
        return failed();
      }
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return Status();
  }

  Status sync() override {
    // A device (the log /dev/null, say) has nothing to make durable.
    while (::fdatasync(fd_) != 0) {
      if (errno == EINVAL || errno == EROFS) {
        return Status();
      }
      if (errno != EINTR) {
        return failed();
      }
    }
    return Status();
  }

  Result<std::string> read_at(std::uint64_t offset, std::size_t length) override {
    return read_descriptor_at(fd_, offset, length);
  }

  Status truncate(std::uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      return failed();
    }
    return sync();
  }

  FileIdentity identity() const override { return identity_; }

 private:
  // The failure of the call that just failed.
  static Status failed() { return Status::failure(std::strerror(errno)); }

  int fd_;
  FileIdentity identity_;
};

// Makes the entry of `path` in its directory durable.
bool sync_directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept so that "/x" gives "/" and not an empty name.
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // EINVAL means that this file system cannot sync a directory, which counts as success.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

}  // namespace

std::unique_ptr<ByteSource> PosixFileSystem::open_for_reading(const std::string& path) {
  const int fd = open_readable_file(path);
  if (fd < 0) {
    return nullptr;
  }
  return std::make_unique<FileSource>(fd);
}

std::unique_ptr<ByteSink> PosixFileSystem::open_for_writing(const std::string& path) {
  if (!is_usable_name(path)) {
    return nullptr;
  }
  return open_for_replacing(path);
}

std::vector<std::string> PosixFileSystem::find_entries(const std::string& pattern,
                                                       SearchKind kind) {
  const SplitPattern split = split_pattern(pattern);
  const std::string directory = split.directory.empty() ? "." : split.directory;
  std::vector<std::string> names;
  if (!is_usable_name(pattern)) {
    return names;
  }
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!matches_name_pattern(split.name, name)) {
      continue;
    }
    if (kind == SearchKind::ordinary_files) {
      struct stat info {};
      // stat follows links, so a link to a regular file is kept and a dangling one dropped. The
      // names are joined without adding a slash, so split.directory must be empty or end in one.
      if (name[0] == '.' || ::stat((split.directory + name).c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode)) {
        continue;
      }
    }
    names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so the sorting here is what keeps the result the same from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<TimeOfDay> PosixFileSystem::modification_time(const std::string& path) {
  // The time is taken without opening the file, so a marker that is a FIFO
  // cannot hold the program; readable is asked of the permissions instead.
  struct stat info {};
  std::tm local{};
  // AT_EACCESS asks for the effective user, whose rights an open would use; without it the real
  // user would be asked.
  if (!is_usable_name(path) || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
      ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 ||
      ::localtime_r(&info.st_mtime, &local) == nullptr) {
    return std::nullopt;
  }
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

Result<std::unique_ptr<AppendingFile>> PosixFileSystem::open_for_appending(const std::string& path,
                                                                           AppendMode mode) {
  if (!is_usable_name(path)) {
    return Status::failure("a name with a NUL byte names no file");
  }
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  if (mode != AppendMode::existing) {
    flags |= O_CREAT;
  }
  if (mode == AppendMode::emptied) {
    // A file of this program's own: a link planted in its place, even one
    // to nothing, must not make it write elsewhere.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return Status::failure(std::strerror(errno));
    }
    // If something appears under the name after the unlink, O_EXCL makes the open fail instead of
    // taking it over.
    flags |= O_EXCL | O_NOFOLLOW;
  }
  // Read too where allowed, so that what was appended can be read back.
  int fd = ::open(path.c_str(), (flags & ~O_WRONLY) | O_RDWR, 0666);
  // A file that may be written but not read is still opened, write-only; appending works then, but
  // read_at reports a failure.
  if (fd < 0 && errno == EACCES) {
    fd = ::open(path.c_str(), flags, 0666);
  }
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    // The reason is taken before close, which may change errno.
    const Status failure = Status::failure(std::strerror(errno));
    if (fd >= 0) {
      ::close(fd);
    }
    return failure;
  }
  const int status = ::fcntl(fd, F_GETFL);
  // Left non-blocking, a write to a full FIFO would fail with EAGAIN, and append would report that
  // as a failure instead of waiting.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const Status failure = Status::failure(std::strerror(errno));
    ::close(fd);
    return failure;
  }
  // An empty file may have just been created, and its name lasts through a crash only once the
  // directory is synced too. One that was already there and empty takes the same path.
  if (mode != AppendMode::existing && (flags & O_CREAT) && info.st_size == 0) {
    sync_directory_of(path);
  }
  return std::unique_ptr<AppendingFile>(
      std::make_unique<AppendingDescriptor>(fd, identity_of(info)));
}

std::optional<FileIdentity> PosixFileSystem::identity(const std::string& path) {
  struct stat info {};
  if (!is_usable_name(path) || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return identity_of(info);
}

// The rename comes before the sync, so after a failure `to` may already name the new file.
Status PosixFileSystem::rename_durably(const std::string& from, const std::string& to) {
  if (!is_usable_name(from) || !is_usable_name(to)) {
    return Status::failure("a name with a NUL byte names no file");
  }
  if (::rename(from.c_str(), to.c_str()) != 0 || !sync_directory_of(to)) {
    return Status::failure(std::strerror(errno));
  }
  return Status();
}

Status PosixFileSystem::remove_file(const std::string& path) {
  if (!is_usable_name(path)) {
    return Status::failure("a name with a NUL byte names no file");
  }
  if (::unlink(path.c_str()) != 0) {
    return Status::failure(std::strerror(errno));
  }
  return Status();
}

}  // namespace zentorio
