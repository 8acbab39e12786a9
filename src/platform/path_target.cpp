/*
 * Follows a path one final link at a time, because realpath alone fails when the last name does
 * not exist yet. Each turn resolves the directory part, looks at the last name without following
 * it, and either returns what is there or puts the link's text in the path's place and goes round
 * again. The target is filled in along the way, so once a link was followed through_link stays
 * set.
 */
#include "platform/path_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"

namespace zentorio {

namespace {

// As many links as the system itself follows on one path.
constexpr int MAX_LINKS = 40;

TargetKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return TargetKind::regular;
  if (S_ISDIR(mode)) return TargetKind::directory;
  if (S_ISFIFO(mode)) return TargetKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TargetKind::device;
  if (S_ISLNK(mode)) return TargetKind::link;
  return TargetKind::other;
}

// `path` with every link in it followed; nothing when it is not there.
std::optional<std::string> real_path(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

}  // namespace

std::optional<PathTarget> path_target(const std::string& path, bool follow_last) {
  if (!is_usable_name(path) || path.empty()) return std::nullopt;
  PathTarget target;
  std::string current = path;
  // Up to 41 turns, so 40 links can be followed; links that go round use up the turns and end in
  // nothing.
  for (int links = 0; links <= MAX_LINKS; ++links) {
    const std::size_t slash = current.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : current.substr(0, slash);
    const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
      // A directory named as such: it is there, or the path leads nowhere.
      const std::optional<std::string> real = real_path(current);
      struct stat info {};
      if (!real || ::stat(real->c_str(), &info) != 0) return std::nullopt;
      target.path = *real;
      target.kind = kind_of(info.st_mode);
      return target;
    }
    const std::optional<std::string> real_directory = real_path(directory);
    if (!real_directory) return std::nullopt;
    // The root is emptied before joining, so "/" and "x" give "/x" and not "//x".
    target.path = (*real_directory == "/" ? "" : *real_directory) + "/" + name;
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) != 0) {
      if (errno != ENOENT) return std::nullopt;
      target.kind = TargetKind::missing;
      return target;
    }
    target.kind = kind_of(info.st_mode);
    if (target.kind != TargetKind::link || !follow_last) return target;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
    // A text that fills the whole buffer may have been cut short, so it is refused rather than
    // followed.
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the directory holding it: "../start" in /t/logs becomes
    // /t/logs/../start, and the next turn resolves that directory to /t, giving /t/start.
    current = link.starts_with('/') ? link : *real_directory + "/" + link;
    target.through_link = true;
  }
  return std::nullopt;
}

std::string target_kind_text(TargetKind kind) {
  switch (kind) {
    case TargetKind::missing:
      return "missing";
    case TargetKind::regular:
      return "a regular file";
    case TargetKind::directory:
      return "a directory";
    case TargetKind::fifo:
      return "a FIFO";
    case TargetKind::device:
      return "a device";
    case TargetKind::link:
      return "a symbolic link";
    case TargetKind::other:
      break;
  }
  return "a socket or another special file";
}

}  // namespace zentorio
