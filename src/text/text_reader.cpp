#include "text/text_reader.h"

#include <algorithm>
#include <cstring>

#include "text/byte_scan.h"

namespace zentorio {

namespace {

// Small enough to stay in the processor's cache between the kernel's copy and
// the scan: a 300 MB log reads in half the time with 64 KB as with 256 KB.
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr char CTRL_Z = 26;

// The first CR, LF or Ctrl-Z in [p, end), or end. Logs run to hundreds of
// megabytes, so a byte scanner looks at sixteen bytes a step.
const char* find_line_end(const char* p, const char* end) {
  return find_first_of(p, end, '\n', '\r', CTRL_Z);
}

}  // namespace

TextReader::TextReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), buffer_(BUFFER_SIZE) {}

// Moves the bytes from `keep` to the end to the front of the buffer and reads
// more after them; false when no byte more came (the end, or a Ctrl-Z met).
// The caller's places in the buffer move back by `keep`.
bool TextReader::refill(std::size_t keep) {
  const std::size_t kept = end_ - keep;
  if (kept > 0 && keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, kept);
  }
  end_ = kept;
  places_valid_ = false;
  if (finished_) {
    return false;
  }
  if (buffer_.size() - kept < BUFFER_SIZE) {
    buffer_.resize(kept + BUFFER_SIZE);  // only for a line kept whole that is longer than a fill
  }
  const std::size_t got = source_->read_some(buffer_.data() + kept, buffer_.size() - kept);
  if (got == 0) {
    finished_ = true;
  }
  end_ += got;
  bytes_read_ += got;
  if (progress_) {
    progress_->advance(bytes_read_);
  }
  return got > 0;
}

void TextReader::show_progress(WorkProgress progress) {
  progress.start(source_->size_in_bytes().value_or(0));
  progress.advance(bytes_read_);
  progress_ = progress;
}

// The current line ends at `at`, a CR, an LF or a Ctrl-Z: the next one starts
// after it, or the file ends there.
void TextReader::end_line_at(std::size_t at) {
  if (buffer_[at] == CTRL_Z) {
    end_ = at;
    finished_ = true;
    begin_ = at;
    skip_lf_ = false;
    return;
  }
  skip_lf_ = buffer_[at] == '\r';
  begin_ = at + 1;
}

// Passes over the rest of the line that goes on at `from`.
void TextReader::skip_line(std::size_t from) {
  for (;;) {
    const char* const base = buffer_.data();
    const auto at = static_cast<std::size_t>(find_line_end(base + from, base + end_) - base);
    if (at < end_) {
      end_line_at(at);
      return;
    }
    if (!refill(end_)) {
      begin_ = end_;
      skip_lf_ = false;
      return;
    }
    from = 0;
  }
}

// Takes the line that starts at `start` and holds no line end before `from`:
// `line` is its first `max` characters, the rest is passed over. False when
// the file ends where the line would start.
bool TextReader::take_line(std::size_t start, std::size_t from, std::size_t max,
                           std::string_view& line) {
  for (;;) {
    const char* const base = buffer_.data();
    const auto at = static_cast<std::size_t>(find_line_end(base + from, base + end_) - base);
    if (at < end_) {
      const bool nothing = at == start && buffer_[at] == CTRL_Z;
      end_line_at(at);
      line = std::string_view(base + start, std::min(max, at - start));
      return !nothing;
    }
    if (end_ > start && end_ - start >= max) {
      // The cut text is whole; the rest of the line may go on for many fills.
      long_line_.assign(base + start, max);
      skip_line(end_);
      line = long_line_;
      return true;
    }
    from = end_ - start;
    const bool more = refill(start);
    start = 0;
    if (!more) {
      // The last line of the file, without a line end.
      begin_ = end_;
      skip_lf_ = false;
      line = std::string_view(buffer_.data(), end_);
      return end_ > 0;
    }
  }
}

bool TextReader::next_line(std::string_view& line, std::size_t max) {
  if (skip_lf_) {
    skip_lf_ = false;
    if (begin_ == end_) {
      if (!refill(end_)) {
        return false;
      }
      begin_ = 0;
    }
    if (buffer_[begin_] == '\n') {
      ++begin_;
    }
  }
  return take_line(begin_, begin_, max, line);
}

// Gathers the places of `marks` and Ctrl-Z and the line ends in the buffer
// from begin_ on: one pass of a byte scanner over the whole fill instead of
// one search a line.
void TextReader::gather_places(const LineMarks& marks) {
  const std::size_t size = end_ - begin_;
  if (places_.size() < size) {
    places_.resize(size);
  }
  if (line_ends_.size() < line_end_words(size)) {
    line_ends_.resize(line_end_words(size));
  }
  const char* const base = buffer_.data();
  place_count_ = gather_marks(base + begin_, base + end_, {marks.first, marks.second, CTRL_Z},
                              places_.data(), line_ends_.data());
  places_from_ = begin_;
  next_place_ = 0;
  places_valid_ = true;
  places_marks_ = marks;
}

MarksHeld TextReader::next_line_holding(std::string_view& line, std::size_t max,
                                        const LineMarks& marks) {
  // An LF that ends a CR LF reads here as an empty line, which holds no mark.
  skip_lf_ = false;
  for (;;) {
    if (!places_valid_ || places_marks_.first.data() != marks.first.data() ||
        places_marks_.second.data() != marks.second.data()) {
      gather_places(marks);
    }
    const std::size_t scan = begin_;  // a line starts here; the lines before it are passed
    while (next_place_ < place_count_ && places_from_ + (places_[next_place_] >> 2) < scan) {
      ++next_place_;
    }
    const char* const base = buffer_.data();
    if (next_place_ == place_count_) {
      // No mark stands whole in the rest of the buffer. The last line is kept
      // for the next fill, where a mark may end, unless its cut text is whole.
      const std::size_t start = line_start(end_, scan);
      if (end_ > start && end_ - start >= max) {
        skip_line(end_);
        continue;
      }
      if (!refill(start)) {
        begin_ = end_;
        return {};
      }
      begin_ = 0;
      continue;
    }
    const std::uint32_t place = places_[next_place_];
    const std::size_t at = places_from_ + (place >> 2);
    if ((place & 3) == STOP_PLACE) {
      end_line_at(at);
      return {};
    }
    const std::size_t start = line_start(at, scan);
    const std::size_t stop = line_end(at);
    const std::size_t cut = stop - start > max ? start + max : stop;
    if (stop < end_) {
      std::size_t next = next_place_;
      const MarksHeld held = marks_before(next, stop, cut, marks);
      next_place_ = next;
      end_line_at(stop);
      if (held) {
        line = std::string_view(base + start, cut - start);
        return held;
      }
      continue;
    }
    if (end_ - start >= max) {
      // The cut text is whole; the rest of the line may go on for many fills.
      std::size_t next = next_place_;
      const MarksHeld held = marks_before(next, stop, cut, marks);
      if (held) {
        long_line_.assign(base + start, max);
      }
      skip_line(end_);
      if (held) {
        line = long_line_;
        return held;
      }
      continue;
    }
    // The line and its cut text go on in the next fill.
    take_line(start, end_, max, line);
    MarksHeld held;
    held.first = line.find(marks.first) != std::string_view::npos;
    held.second = !marks.second.empty() && line.find(marks.second) != std::string_view::npos;
    return held;
  }
}

bool TextReader::read_line(std::string& line, std::size_t max) {
  std::string_view view;
  if (!next_line(view, max)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

}  // namespace zentorio
