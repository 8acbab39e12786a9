/*
 * Gathers text in memory and hands it to the sink in pieces of at least 64 KiB, with the remainder
 * going out on close.
 */
#include "text/text_writer.h"

namespace zentorio {

namespace {
constexpr std::size_t FLUSH_SIZE = 64 * 1024;
}

TextWriter::TextWriter(std::unique_ptr<ByteSink> sink, LineEnd line_end)
    : sink_(std::move(sink)), line_end_(line_end == LineEnd::lf ? "\n" : "\r\n") {
  buffer_.reserve(FLUSH_SIZE + 512);
}

void TextWriter::write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= FLUSH_SIZE) {
    flush_buffer();
  }
}

void TextWriter::write_line(std::string_view text) {
  buffer_.append(text);
  buffer_.append(line_end_);
  if (buffer_.size() >= FLUSH_SIZE) {
    flush_buffer();
  }
}

void TextWriter::flush_buffer() {
  if (!buffer_.empty()) {
    std::string pending;
    // Empties buffer_ before the write, so that a later flush does not send the same bytes again
    // if write_all throws.
    pending.swap(buffer_);
    buffer_.reserve(FLUSH_SIZE + 512);
    sink_->write_all(pending.data(), pending.size());
  }
}

void TextWriter::close() {
  flush_buffer();
  sink_->close();
}

}  // namespace zentorio
