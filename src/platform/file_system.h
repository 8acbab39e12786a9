// The disk as the programs see it: text files to read and write, the
// find-first / find-next directory search and file times. Abstract so tests can
// replace it with files held in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

/// Which entries a directory search returns.
enum class SearchKind {
  ordinary_files,  ///< regular files (a link to one included) not beginning with "."
  every_entry,     ///< every matching entry, directories and dot names included
};

/// A time of day, to the second.
struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

/// Whether `path` can name a file at all. A system call would see only the
/// part before a NUL byte, which may be another, existing file; such a name is
/// therefore treated as missing by every operation below.
inline bool is_usable_name(std::string_view path) {
  return path.find('\0') == std::string_view::npos;
}

/// Access to the disk. A name holding a NUL byte fails like a missing file.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens a file for reading; nullptr when it is missing, unreadable or a
  /// directory. Never waits: a FIFO with no writer opens at once.
  virtual std::unique_ptr<ByteSource> open_for_reading(const std::string& path) = 0;

  /// Opens a file to be written whole; nullptr when it cannot be created (a
  /// read-only file, a directory that cannot be written). A regular file takes
  /// the new bytes only on a successful close() of the sink; a sink destroyed
  /// without one leaves the earlier file as it was. A device or FIFO is
  /// written in place.
  virtual std::unique_ptr<ByteSink> open_for_writing(const std::string& path) = 0;

  /// The names (without directory) of the entries matching `pattern`, sorted
  /// by name. The pattern is split at its last "/" into a directory (empty: the
  /// current one) and a name pattern with "*" and "?" that ignores letter case.
  /// A directory that does not exist or cannot be read yields no match.
  virtual std::vector<std::string> find_entries(const std::string& pattern, SearchKind kind) = 0;

  /// The local time of day of a file's last modification; nothing when the
  /// file is missing, unreadable or a directory. The file is not opened.
  virtual std::optional<TimeOfDay> modification_time(const std::string& path) = 0;
};
