#include "platform/text_reader.h"

#include <algorithm>

#include "platform/byte_scan.h"

namespace {

// Small enough to stay in the processor's cache between the kernel's copy and
// the scan: a 300 MB log reads in half the time with 64 KB as with 256 KB.
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr char CTRL_Z = 26;

// The first CR, LF or Ctrl-Z in [p, end), or end. Logs run to hundreds of
// megabytes, so a byte scanner looks at sixteen bytes a step (its portable
// twin, a word a step, makes the log parser 23% slower).
const char* find_line_end(const char* p, const char* end) {
  return find_first_of(p, end, '\n', '\r', CTRL_Z);
}

}  // namespace

TextReader::TextReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), buffer_(BUFFER_SIZE) {}

bool TextReader::fill() {
  if (finished_) {
    return false;
  }
  begin_ = 0;
  end_ = source_->read_some(buffer_.data(), buffer_.size());
  if (end_ == 0) {
    finished_ = true;
  }
  bytes_read_ += end_;
  if (progress_) {
    progress_->advance(bytes_read_);
  }
  return end_ > 0;
}

void TextReader::show_progress(WorkProgress progress) {
  progress.start(source_->size_in_bytes().value_or(0));
  progress.advance(bytes_read_);
  progress_ = progress;
}

bool TextReader::next_line(std::string_view& line, std::size_t max) {
  bool started = false;  // part of the line has been taken into long_line_
  long_line_.clear();
  for (;;) {
    if (begin_ == end_ && !fill()) {
      if (!started) {
        return false;
      }
      line = long_line_;
      return true;
    }
    if (skip_lf_) {
      skip_lf_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    const char* first = buffer_.data() + begin_;
    const char* last = buffer_.data() + end_;
    const char* stop = find_line_end(first, last);
    if (stop == last) {
      // The line goes on in the next fill: keep what fits, skip the rest.
      const std::size_t room = max - std::min(max, long_line_.size());
      long_line_.append(first, std::min(room, static_cast<std::size_t>(last - first)));
      started = true;
      begin_ = end_;
      continue;
    }
    if (*stop == CTRL_Z) {
      finished_ = true;
      if (!started && stop == first) {
        begin_ = end_ = 0;
        return false;
      }
    } else {
      skip_lf_ = *stop == '\r';
    }
    std::size_t length = static_cast<std::size_t>(stop - first);
    begin_ = finished_ ? end_ : begin_ + length + 1;
    if (started) {
      const std::size_t room = max - std::min(max, long_line_.size());
      long_line_.append(first, std::min(room, length));
      line = long_line_;
    } else {
      line = std::string_view(first, std::min(max, length));
    }
    return true;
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
