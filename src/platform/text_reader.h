// Reading text files line by line: a line ends at CR, at LF or at CR LF, a byte
// 26 (Ctrl-Z) ends the file, and a line longer than the caller's text is cut to
// it with the rest of the line skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/work_progress.h"

/// Reads the lines of one text file; logs, "crobots.ini" and their kind.
class TextReader {
 public:
  explicit TextReader(std::unique_ptr<ByteSource> source);

  /// Reads the next line into `line`, cut to `max` characters; false when the
  /// file has no further line.
  bool read_line(std::string& line, std::size_t max);

  /// The same, without a copy: `line` stays valid until the next call.
  bool next_line(std::string_view& line, std::size_t max);

  /// From now on shows how much of the file has been read, as `progress`
  /// counts it against the file's size.
  void show_progress(WorkProgress progress);

 private:
  bool fill();

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;  // the physical end or a Ctrl-Z was met
  bool skip_lf_ = false;   // the last line ended at a CR
  std::string long_line_;  // a line that spans two buffer fills
  std::uint64_t bytes_read_ = 0;
  std::optional<WorkProgress> progress_;
};
