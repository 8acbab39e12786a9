/*
 * Feeds byte strings to a TextReader through a source held in memory and compares the lines that
 * come back. The source limits how much one read gives, so the same text can reach the reader
 * whole or a byte at a time, with a line or a CR LF pair split between two fills. lines_of
 * collects lines until read_line gives false; the last test calls read_line itself to see what a
 * failed call leaves in the text.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Hands out its bytes `step` at a time, so line ends fall across refills.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    // Once all bytes are out the last term is 0, and the reader takes a read of 0 bytes for the
    // end of the file.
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

std::vector<std::string> lines_of(const std::string& bytes, std::size_t max, std::size_t step) {
  TextReader reader(std::make_unique<ChunkedSource>(bytes, step));
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line, max)) {
    lines.push_back(line);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReaderTest, SplitsAtCrLfCrAndLf) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // a last line without its end
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"tab\there\r\n", {"tab\there"}},
  };
  for (const Case& c : cases) {
    // At step 1 the LF of a CR LF comes in a later fill than its CR, so the reader has to remember
    // the CR between fills.
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
      EXPECT_EQ(lines_of(c.bytes, 80, step), c.lines) << testing::PrintToString(c.bytes) << step;
    }
  }
}

TEST(TextReaderTest, CtrlZEndsTheFile) {
  EXPECT_EQ(lines_of("a\r\nb\x1a"
                     "c\r\nd\r\n",
                     80, 1000),
            (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\n\x1a"
                     "c\r\n",
                     80, 1000),
            (Lines{"a"}));
  EXPECT_EQ(lines_of("\x1a", 80, 1), (Lines{}));
  EXPECT_EQ(lines_of("a\r\x1a\n", 80, 1), (Lines{"a"}));
}

TEST(TextReaderTest, CutsLongLinesAndSkipsTheirRest) {
  EXPECT_EQ(lines_of("abcdefghij\r\nxy\r\n", 6, 1000), (Lines{"abcdef", "xy"}));
  EXPECT_EQ(lines_of("abcdefghij\nxy", 6, 3), (Lines{"abcdef", "xy"}));
  const std::string huge(600000, 'z');  // longer than the reader's buffer
  // The first fill already gives the 255 characters; the later ones add nothing but must still be
  // searched for the line end.
  EXPECT_EQ(lines_of(huge + "\r\nnext\r\n", 255, 1 << 20), (Lines{std::string(255, 'z'), "next"}));
  EXPECT_EQ(lines_of("abc\r\n", 0, 1000), (Lines{""}));
}

TEST(TextReaderTest, ALineAfterTheLastReadsAsEmptyText) {
  TextReader reader(std::make_unique<ChunkedSource>("one\r\n\x1arest", 1000));
  std::string line;
  EXPECT_TRUE(reader.read_line(line, 10));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(reader.read_line(line, 10));
  EXPECT_EQ(line, "");
}

}  // namespace
