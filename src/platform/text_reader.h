// Reading text files line by line: a line ends at CR, at LF or at CR LF, a byte
// 26 (Ctrl-Z) ends the file, and a line longer than the caller's text is cut to
// it with the rest of the line skipped. A log of hundreds of megabytes holds
// few lines that matter, so the reader can also pass over every line that does
// not hold a given mark without finding where each one ends.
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

/// The texts that make a line worth reading; `second` empty when there is one.
struct LineMarks {
  std::string_view first;   ///< never empty; no mark holds a CR, an LF or a byte 26
  std::string_view second;  ///< another mark, or empty
};

/// Which of the marks a line holds; neither when there is no further line.
struct MarksHeld {
  bool first = false;
  bool second = false;
  explicit operator bool() const { return first || second; }
};

/// Reads the lines of one text file; logs, "crobots.ini" and their kind.
class TextReader {
 public:
  explicit TextReader(std::unique_ptr<ByteSource> source);

  /// Reads the next line into `line`, cut to `max` characters; false when the
  /// file has no further line.
  bool read_line(std::string& line, std::size_t max);

  /// The same, without a copy: `line` stays valid until the next call.
  bool next_line(std::string_view& line, std::size_t max);

  /// Reads on to the next line whose first `max` characters hold one of
  /// `marks` (neither of which begins with the other), passing over the
  /// lines before it, and gives those characters as next_line would, and
  /// which marks they hold; neither when no further line holds one. `line`
  /// stays valid until the next call.
  MarksHeld next_line_holding(std::string_view& line, std::size_t max, const LineMarks& marks);

  /// From now on shows how much of the file has been read, as `progress`
  /// counts it against the file's size.
  void show_progress(WorkProgress progress);

 private:
  bool refill(std::size_t keep);
  bool take_line(std::size_t start, std::size_t from, std::size_t max, std::string_view& line);
  void skip_line(std::size_t from);
  void end_line_at(std::size_t at);
  void gather_places(std::size_t from, const LineMarks& marks);
  MarksHeld marks_up_to(std::size_t cut, const LineMarks& marks) const;

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the next line starts here (after an LF to skip, see skip_lf_)
  std::size_t end_ = 0;    // the bytes read and not yet passed
  bool finished_ = false;  // the physical end or a Ctrl-Z was met
  bool skip_lf_ = false;   // the last line ended at a CR
  std::string long_line_;  // the cut text of a line whose rest went on past the buffer
  // The places of the marks in the buffer from places_from_ on (gather_marks),
  // until the next fill.
  std::vector<std::uint32_t> places_;
  std::size_t place_count_ = 0;
  std::size_t next_place_ = 0;  // the first place not yet passed
  std::size_t places_from_ = 0;
  bool places_valid_ = false;
  LineMarks places_marks_;
  std::uint64_t bytes_read_ = 0;
  std::optional<WorkProgress> progress_;
};
