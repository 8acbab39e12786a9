// A batch file as the player reads it, over any bytes in pieces of any size:
// no crash, no sanitizer report; its checksum is that of all its bytes; a file
// with no line refused gives every line, each exactly as the batch-line
// grammar reads that line alone, so that what the player runs is what the
// line says; and at most so many problems are shown, the rest counted.
//
// Input: the file, where the bytes 0xF0 to 0xF5 stand for "crobots -m",
// " -l", " <cr >>", ".log", "'\''" and " a.r", so that the fuzzer soon writes
// lines of the creator's form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_line.h"
#include "chunked_source.h"
#include "fuzz_pieces.h"
#include "play/batch_reading.h"
#include "text/checksum.h"

namespace zentorio {
namespace {

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string bytes =
      with_pieces(data, size, {"crobots -m", " -l", " <cr >>", ".log", "'\\''", " a.r"});
  const auto source = chunked(bytes, 1 + size % 17);
  const BatchReading reading = read_batch(*source);

  Cksum sum;
  sum.add(bytes);
  if (reading.checksum != sum.text()) __builtin_trap();
  if (reading.problems.size() != std::min(reading.problem_count, MAX_SHOWN_PROBLEMS)) {
    __builtin_trap();
  }
  if (reading.problem_count > 0) return 0;

  std::size_t line = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::optional<BatchLine> alone = parse_batch_line(bytes.substr(start, end - start));
    ++line;
    if (!alone || line > reading.batch.size() || reading.batch.line(line) != *alone) {
      __builtin_trap();
    }
    start = end + 1;
  }
  if (line != reading.batch.size()) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
