// Where a name leads: the file a path names once every symbolic link on the
// way is followed, whether that file is there yet or not. The player asks it
// of the logs, so that a log that leads, through links, to a file of its own
// (the journal, a robot) is refused before anything is appended to it, even
// when the link leads nowhere yet.
#pragma once

#include <optional>
#include <string>

namespace zentorio {

/// What is at the end of a path.
enum class TargetKind {
  missing,    ///< nothing yet: a name not made, or the target of a link to nothing
  regular,    ///< a regular file
  directory,  ///< a directory
  fifo,       ///< a FIFO (named pipe)
  device,     ///< a character or block device
  other,      ///< a socket, or what else a system holds
  link,       ///< a symbolic link, not followed (only when asked not to follow the last one)
};

/// Where a path leads.
struct PathTarget {
  std::string path;  ///< absolute, with no link in it: one place, one text
  TargetKind kind = TargetKind::missing;
  bool through_link = false;  ///< the name is a link (or a chain of them), followed to get there
};

/// Where `path` leads, its last part's link followed too when `follow_last`
/// is set (not: the place a rename over `path` would put a file). Nothing when
/// it leads nowhere at all: a directory on the way is missing or cannot be
/// searched, or links go round.
std::optional<PathTarget> path_target(const std::string& path, bool follow_last = true);

/// How `kind` is named in a message: "a FIFO", "a directory".
std::string target_kind_text(TargetKind kind);

}  // namespace zentorio
