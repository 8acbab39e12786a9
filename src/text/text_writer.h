// Writing text files: every line ends with CR LF (the batch file, a shell
// script, with LF), and nothing else is added (no byte-order mark, no Ctrl-Z).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "text/byte_stream.h"

namespace zentorio {

/// The bytes that end each line of a written file.
enum class LineEnd {
  cr_lf,  ///< every text file
  lf,     ///< a file that a POSIX shell runs
};

/// Writes one text file line by line, buffered.
class TextWriter {
 public:
  explicit TextWriter(std::unique_ptr<ByteSink> sink, LineEnd line_end = LineEnd::cr_lf);
  /// Without a close() the file is abandoned (the program is ending through
  /// another error): what is buffered is dropped, and a file being replaced
  /// keeps its earlier content.
  ~TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  /// Writes `text` with no line end.
  void write(std::string_view text);
  /// Writes `text` followed by the line end.
  void write_line(std::string_view text = {});
  /// Writes out what is buffered and closes the file, which only then takes
  /// the place of the earlier one; a failure throws RunTimeError 101.
  void close();

 private:
  void flush_buffer();

  std::unique_ptr<ByteSink> sink_;
  std::string_view line_end_;
  std::string buffer_;
};

}  // namespace zentorio
