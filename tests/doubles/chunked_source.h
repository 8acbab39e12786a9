// Bytes handed out a few at a time, so that a reader's fills end at chosen
// places: in a line, in a mark, right before or after a line end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "text/byte_stream.h"

namespace zentorio {

/// A ByteSource that gives at most `step` bytes a read.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, step_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t position_ = 0;
};

/// `bytes` as a source that gives at most `step` bytes a read.
inline std::unique_ptr<ByteSource> chunked(std::string bytes, std::size_t step) {
  return std::make_unique<ChunkedSource>(std::move(bytes), step);
}

}  // namespace zentorio
