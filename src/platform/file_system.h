// The disk as the programs see it: text files to read and write, the
// find-first / find-next directory search and file times, and the files the
// tournament player appends to and makes durable. Abstract so tests can
// replace it with files held in memory. How each call says that it failed:
// see text/status.h.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_stream.h"
#include "text/status.h"

namespace zentorio {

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

/// Which file a name leads to: two names of one file (a link, "./x") have the
/// same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

/// How open_for_appending treats a file that is there, or missing.
enum class AppendMode {
  existing,   ///< only a file that is there
  or_create,  ///< a missing file is created empty
  /// made anew and empty, as a file of the program's own: a file that is
  /// there is removed first, and a link that is there is removed, not followed
  emptied,
};

/// A file opened to be appended to, as the player keeps its journal and its
/// logs. Every operation says whether it succeeded, and if not, why.
class AppendingFile {
 public:
  virtual ~AppendingFile() = default;
  /// The file's length now; nothing for a file that is not regular (a device).
  virtual std::optional<std::uint64_t> size() = 0;
  /// Appends every byte of `bytes` at the end of the file.
  virtual Status append(std::string_view bytes) = 0;
  /// Makes every byte appended so far durable: on the disk, not only in memory.
  virtual Status sync() = 0;
  /// Reads up to `length` bytes from `offset` (fewer at the end).
  virtual Result<std::string> read_at(std::uint64_t offset, std::size_t length) = 0;
  /// Cuts the file back to `size` bytes and makes the cut durable.
  virtual Status truncate(std::uint64_t size) = 0;
  /// The file this is.
  virtual FileIdentity identity() const = 0;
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

  /// Opens `path` to append to; the reason when it cannot be opened (missing
  /// in the mode `existing`, a directory, not writable).
  virtual Result<std::unique_ptr<AppendingFile>> open_for_appending(const std::string& path,
                                                                    AppendMode mode) = 0;

  /// The file `path` names, links followed; nothing when there is none.
  virtual std::optional<FileIdentity> identity(const std::string& path) = 0;

  /// Renames `from` over `to` and makes the rename durable.
  virtual Status rename_durably(const std::string& from, const std::string& to) = 0;

  /// Removes the file `path`; fails when there was none or it cannot be removed.
  virtual Status remove_file(const std::string& path) = 0;
};

}  // namespace zentorio
