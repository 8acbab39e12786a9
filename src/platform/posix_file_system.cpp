#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/file_replacement.h"
#include "platform/name_pattern.h"
#include "platform/program_exit.h"

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }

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

// Opens `path` for reading; -1 when it is missing, unreadable or a directory.
// The open itself never waits (a FIFO with no writer would hold it for ever);
// reading then waits for data as usual.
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
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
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
      if (name[0] == '.' || ::stat((split.directory + name).c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode)) {
        continue;
      }
    }
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<TimeOfDay> PosixFileSystem::modification_time(const std::string& path) {
  // The time is taken without opening the file, so a marker that is a FIFO
  // cannot hold the program; readable is asked of the permissions instead.
  struct stat info {};
  std::tm local{};
  if (!is_usable_name(path) || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
      ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 ||
      ::localtime_r(&info.st_mtime, &local) == nullptr) {
    return std::nullopt;
  }
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}
