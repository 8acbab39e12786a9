// The reader's marked lines over any bytes: no crash, no sanitizer report, and
// for_each_line_holding gives exactly the lines, as next_line reads them,
// that hold a mark, and says rightly which marks each holds.
//
// Input: the first byte is the longest line read (0 to 255, 255 as the log
// readers read), the second how many bytes the text hands out a read (0: all
// it is asked for), the third chooses the marks; the rest is the text, where
// the bytes 0xF0 to 0xF3 stand for "wins=", "1:", "cycles =" and 65536 bytes
// "x", so that the fuzzer soon writes marks and lines longer than a fill.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_source.h"
#include "text/text_reader.h"

namespace zentorio {
namespace {

struct Marked {
  std::string line;
  bool first;
  bool second;
  bool operator==(const Marked&) const = default;
};

// One input of the fuzzer.
int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t max = static_cast<unsigned char>(input[0]);
  const auto step_byte = static_cast<unsigned char>(input[1]);
  const LineMarks choices[] = {{"1:", "wins="}, {"cycles =", {}}, {"w", "=="}, {"x", {}}};
  const LineMarks marks = choices[static_cast<unsigned char>(input[2]) % 4];
  std::string text;
  for (const char c : input.substr(3)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xF0) {
      text += "wins=";
    } else if (byte == 0xF1) {
      text += "1:";
    } else if (byte == 0xF2) {
      text += "cycles =";
    } else if (byte == 0xF3) {
      text += std::string(65536, 'x');
    } else {
      text += c;
    }
  }
  const std::size_t step = step_byte == 0 ? text.size() + 1 : step_byte;

  std::vector<Marked> fast;
  TextReader reader(chunked(text, step));
  reader.for_each_line_holding(max, marks, [&](std::string_view line, MarksHeld held) {
    fast.push_back({std::string(line), held.first, held.second});
  });

  std::vector<Marked> plain;
  TextReader lines(chunked(text, text.size() + 1));
  std::string_view line;
  while (lines.next_line(line, max)) {
    const bool first = line.find(marks.first) != std::string_view::npos;
    const bool second = !marks.second.empty() && line.find(marks.second) != std::string_view::npos;
    if (first || second) plain.push_back({std::string(line), first, second});
  }
  if (fast != plain) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
