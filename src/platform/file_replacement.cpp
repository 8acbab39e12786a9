#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/file_sink.h"
#include "platform/unfinished_files.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

// As many links as the system itself follows before it calls it a loop.
constexpr int MAX_LINKS = 40;
// Of the target's name, so much goes into the temporary name: the rest of a
// long name would take it beyond what a directory entry holds.
constexpr std::size_t NAME_PART = 160;
constexpr int NAME_TRIES = 100;

/// The regular file a write ends up in.
struct ReplacedFile {
  std::string path;                 ///< the name replaced, links followed
  std::optional<struct stat> info;  ///< the earlier file, when there is one
};

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The regular file (existing or to be made) that `path` names, following
// symbolic links; nothing when it names something else (a device, a FIFO, a
// directory) or cannot be looked at, which is then opened in place as before.
std::optional<ReplacedFile> file_to_replace(const std::string& path) {
  std::string name = path;
  for (int link = 0; link <= MAX_LINKS; ++link) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) {
      if (errno == ENOENT && !name.empty() && name.back() != '/') {
        return ReplacedFile{name, std::nullopt};
      }
      return std::nullopt;
    }
    if (S_ISREG(info.st_mode)) {
      return ReplacedFile{name, info};
    }
    if (!S_ISLNK(info.st_mode)) {
      return std::nullopt;
    }
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t size = ::readlink(name.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) {
      return std::nullopt;
    }
    const std::string next(target.data(), static_cast<std::size_t>(size));
    name = next.front() == '/' ? next : directory_of(name) + next;
  }
  return std::nullopt;
}

// Creates the temporary file for `file` in its directory; -1 when it cannot
// be made. A replaced file's permissions (and, where allowed, owner) carry
// over; the set-user, set-group and sticky bits do not (no file written here
// has a use for them, and new contents should not inherit them).
int create_temporary(const ReplacedFile& file, std::string& temporary) {
  const std::string directory = directory_of(file.path);
  const std::string name = file.path.substr(directory.size()).substr(0, NAME_PART);
  static unsigned serial = 0;
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    temporary = directory + "." + name + "." + std::to_string(::getpid()) + "-" +
                std::to_string(serial++) + ".tmp";
    const int fd = create_unfinished_file(temporary);
    if (fd >= 0) {
      if (file.info) {
        [[maybe_unused]] const int owner = ::fchown(fd, file.info->st_uid, file.info->st_gid);
        ::fchmod(fd, file.info->st_mode & 0777);
      }
      return fd;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// Writes the temporary file and puts it in place on close.
class ReplacingSink : public ByteSink {
 public:
  ReplacingSink(int fd, std::string temporary, std::string target)
      : file_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~ReplacingSink() override {
    if (!replaced_) {
      discard_unfinished_file(temporary_);
    }
  }

  void write_all(const char* bytes, std::size_t size) override { file_.write_all(bytes, size); }

  void close() override {
    file_.close();
    if (!finish_unfinished_file(temporary_, target_)) {
      throw RunTimeError{WRITE_ERROR, "close_file"};
    }
    replaced_ = true;
  }

 private:
  FileSink file_;
  std::string temporary_;
  std::string target_;
  bool replaced_ = false;
};

}  // namespace

std::unique_ptr<ByteSink> open_for_replacing(const std::string& path) {
  const std::optional<ReplacedFile> file = file_to_replace(path);
  if (!file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? nullptr : std::make_unique<FileSink>(fd);
  }
  if (file->info) {
    // An existing file that this user may not write is a creation failure,
    // as when it was emptied in place; opening it unchanged asks exactly that.
    const int probe = ::open(file->path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
      return nullptr;
    }
    ::close(probe);
  }
  std::string temporary;
  const int fd = create_temporary(*file, temporary);
  if (fd < 0) {
    return nullptr;
  }
  return std::make_unique<ReplacingSink>(fd, temporary, file->path);
}

}  // namespace zentorio
