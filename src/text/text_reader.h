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

#include "text/byte_scan_marks.h"
#include "text/byte_stream.h"
#include "text/work_progress.h"

namespace zentorio {

/// The texts that make a line worth reading: one, or two.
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

  /// Reads the file to its end and calls `visit(line, held)` for every line
  /// whose first `max` characters hold one of `marks` (neither of which
  /// begins with the other), with those characters, as next_line gives them,
  /// and which marks they hold. The other lines are passed over without
  /// finding where each one ends. `line` is valid during the call.
  template <typename Visit>
  void for_each_line_holding(std::size_t max, const LineMarks& marks, Visit visit);

  /// From now on shows how much of the file has been read, as `progress`
  /// counts it against the file's size.
  void show_progress(WorkProgress progress);

 private:
  MarksHeld next_line_holding(std::string_view& line, std::size_t max, const LineMarks& marks);
  template <typename Visit>
  void visit_whole_lines(std::size_t max, const LineMarks& marks, Visit& visit);
  bool refill(std::size_t keep);
  bool take_line(std::size_t start, std::size_t from, std::size_t max, std::string_view& line);
  void skip_line(std::size_t from);
  void end_line_at(std::size_t at);
  void gather_places(const LineMarks& marks);
  std::size_t line_start(std::size_t at, std::size_t scan) const;
  std::size_t line_end(std::size_t at) const;
  MarksHeld marks_before(std::size_t& next, std::size_t stop, std::size_t cut,
                         const LineMarks& marks) const;

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the next line starts here (after an LF to skip, see skip_lf_)
  std::size_t end_ = 0;    // the bytes read and not yet passed
  bool finished_ = false;  // the physical end or a Ctrl-Z was met
  bool skip_lf_ = false;   // the last line ended at a CR
  std::string long_line_;  // the cut text of a line whose rest went on past the buffer
  // What gather_marks found in the buffer from places_from_ on, until the
  // next fill: the places of the marks and the bits of the line ends.
  std::vector<std::uint32_t> places_;
  std::vector<std::uint64_t> line_ends_;
  std::size_t place_count_ = 0;
  std::size_t next_place_ = 0;  // the first place not yet passed
  std::size_t places_from_ = 0;
  bool places_valid_ = false;
  LineMarks places_marks_;
  std::uint64_t bytes_read_ = 0;
  std::optional<WorkProgress> progress_;
};

template <typename Visit>
void TextReader::for_each_line_holding(std::size_t max, const LineMarks& marks, Visit visit) {
  std::string_view line;
  for (;;) {
    visit_whole_lines(max, marks, visit);
    // A line that goes on into the next fill, or the end of the file.
    const MarksHeld held = next_line_holding(line, max, marks);
    if (!held) {
      return;
    }
    visit(line, held);
  }
}

// The lines of the buffer from begin_ on that end in it, up to the first that
// does not or to a Ctrl-Z: what next_line_holding gives for them, in a loop
// that keeps its places at hand (the visit of millions of lines).
template <typename Visit>
void TextReader::visit_whole_lines(std::size_t max, const LineMarks& marks, Visit& visit) {
  if (!places_valid_ || places_marks_.first.data() != marks.first.data() ||
      places_marks_.second.data() != marks.second.data()) {
    gather_places(marks);
  }
  const char* const base = buffer_.data();
  std::size_t next = next_place_;
  std::size_t scan = begin_;
  bool after_cr = skip_lf_;
  while (next < place_count_) {
    const std::uint32_t place = places_[next];
    const std::size_t at = places_from_ + (place >> 2);
    if (at < scan) {
      ++next;  // in a line already passed
      continue;
    }
    if ((place & 3) == STOP_PLACE) {
      break;
    }
    const std::size_t stop = line_end(at);
    if (stop == end_ || base[stop] == 26) {
      break;  // the line goes on in the next fill, or the file ends with it
    }
    const std::size_t start = line_start(at, scan);
    const std::size_t cut = stop - start > max ? start + max : stop;
    const MarksHeld held = marks_before(next, stop, cut, marks);
    scan = stop + 1;
    after_cr = base[stop] == '\r';
    if (held) {
      visit(std::string_view(base + start, cut - start), held);
    }
  }
  begin_ = scan;
  next_place_ = next;
  skip_lf_ = after_cr;
}

// The start of the line that holds `at`: after the last line end before it,
// or `scan` (the start of a line, after a line end or at places_from_) when
// there is none from `scan` on.
inline std::size_t TextReader::line_start(std::size_t at, std::size_t scan) const {
  const std::size_t offset = at - places_from_;
  std::size_t word = offset / 64;
  std::uint64_t ends =
      offset % 64 == 0 ? 0 : line_ends_[word] & ((std::uint64_t{1} << (offset % 64)) - 1);
  while (ends == 0) {
    if (word == 0 || places_from_ + word * 64 <= scan) {
      return scan;
    }
    ends = line_ends_[--word];
  }
  return places_from_ + word * 64 + (64 - static_cast<std::size_t>(__builtin_clzll(ends)));
}

// The first line end at or after `at`, or end_ when the buffer holds none.
inline std::size_t TextReader::line_end(std::size_t at) const {
  const std::size_t offset = at - places_from_;
  std::size_t word = offset / 64;
  const std::size_t words = line_end_words(end_ - places_from_);
  std::uint64_t ends = line_ends_[word] >> (offset % 64);
  if (ends != 0) {
    return at + static_cast<std::size_t>(__builtin_ctzll(ends));
  }
  for (++word; word < words; ++word) {
    if (line_ends_[word] != 0) {
      return places_from_ + word * 64 + static_cast<std::size_t>(__builtin_ctzll(line_ends_[word]));
    }
  }
  return end_;
}

// Which marks stand whole before `cut`, among the places from `next` on that
// lie before `stop`; `next` moves past them.
inline MarksHeld TextReader::marks_before(std::size_t& next, std::size_t stop, std::size_t cut,
                                          const LineMarks& marks) const {
  MarksHeld held;
  for (; next < place_count_; ++next) {
    const std::size_t at = places_from_ + (places_[next] >> 2);
    if (at >= stop) {
      break;
    }
    const std::uint32_t kind = places_[next] & 3;
    if (at + (kind == FIRST_MARK ? marks.first.size() : marks.second.size()) <= cut) {
      held.first = held.first || kind == FIRST_MARK;
      held.second = held.second || kind == SECOND_MARK;
    }
  }
  return held;
}

}  // namespace zentorio
