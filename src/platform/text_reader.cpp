#include "platform/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Small enough to stay in the processor's cache between the kernel's copy and
// the scan: a 300 MB log reads in half the time with 64 KB as with 256 KB.
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr char CTRL_Z = 26;

// Whether any byte of `word` equals the byte repeated in `pattern`.
constexpr std::uint64_t has_byte(std::uint64_t word, std::uint64_t pattern) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  const std::uint64_t y = word ^ pattern;
  return (y - ones) & ~y & highs;
}

// The first CR, LF or Ctrl-Z in [p, end), or end. Logs run to hundreds of
// megabytes, so sixteen bytes are tested at a time where SSE2 is there, eight
// elsewhere.
const char* find_line_end(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8(CTRL_Z);
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
                     _mm_cmpeq_epi8(chunk, ctrl_z));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) {
      return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    p += 16;
  }
#endif
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (has_byte(word, ones * '\n') | has_byte(word, ones * '\r') | has_byte(word, ones * CTRL_Z)) {
      break;
    }
    p += 8;
  }
  while (p < end && *p != '\n' && *p != '\r' && *p != CTRL_Z) {
    ++p;
  }
  return p;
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
