/*
 * Checks how TextReader cuts bytes into lines and how it picks out the lines that hold given
 * marks. The first tests compare read_line with lines written out by hand. The later ones compare
 * for_each_line_holding with lines_holding, a plain search of each line from next_line, which the
 * table test also checks against hand-written lines. Sources that give few bytes a read move the
 * ends of the reader's fills, and the lines must not change with them.
 */
#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chunked_source.h"

namespace zentorio {

namespace {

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
  // Only a CR directly followed by LF counts as one line end: in "a\n\rb" the two bytes are
  // separate ends with an empty line between them.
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
    // With a step of 1 the CR and LF of a pair arrive in different reads, while 1000 delivers each
    // of these texts in one.
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
      EXPECT_EQ(lines_of(c.bytes, 80, step), c.lines) << testing::PrintToString(c.bytes) << step;
    }
  }
}

TEST(TextReaderTest, CtrlZEndsTheFile) {
  // The literal is split because \x1ac would be read as one hex escape. The text before byte 26
  // still counts as a line, though no line end follows it.
  EXPECT_EQ(lines_of("a\r\nb\x1a"
                     "c\r\nd\r\n",
                     80, 1000),
            (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\n\x1a"
                     "c\r\n",
                     80, 1000),
            (Lines{"a"}));
  EXPECT_EQ(lines_of("\x1a", 80, 1), (Lines{}));
  // The byte after the CR is 26, not LF, so the reader must stop there and ignore the LF behind
  // it.
  EXPECT_EQ(lines_of("a\r\x1a\n", 80, 1), (Lines{"a"}));
}

TEST(TextReaderTest, CutsLongLinesAndSkipsTheirRest) {
  EXPECT_EQ(lines_of("abcdefghij\r\nxy\r\n", 6, 1000), (Lines{"abcdef", "xy"}));
  EXPECT_EQ(lines_of("abcdefghij\nxy", 6, 3), (Lines{"abcdef", "xy"}));
  const std::string huge(600000, 'z');  // longer than the reader's buffer
  EXPECT_EQ(lines_of(huge + "\r\nnext\r\n", 255, 1 << 20), (Lines{std::string(255, 'z'), "next"}));
  // A limit of 0 keeps none of the bytes, yet the line is still reported, as empty text.
  EXPECT_EQ(lines_of("abc\r\n", 0, 1000), (Lines{""}));
}

TEST(TextReaderTest, ALineAfterTheLastReadsAsEmptyText) {
  TextReader reader(std::make_unique<ChunkedSource>("one\r\n\x1arest", 1000));
  std::string line;
  EXPECT_TRUE(reader.read_line(line, 10));
  EXPECT_EQ(line, "one");
  // The failed read must also clear the string, which still holds "one" from the read before.
  EXPECT_FALSE(reader.read_line(line, 10));
  EXPECT_EQ(line, "");
}

}  // namespace

namespace {

// A line given by for_each_line_holding, with the marks it was said to hold.
struct Marked {
  std::string line;
  bool first;
  bool second;
  bool operator==(const Marked&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Marked& m) {
  return out << testing::PrintToString(m.line) << (m.first ? " first" : "")
             << (m.second ? " second" : "");
}

using MarkedLines = std::vector<Marked>;

MarkedLines marked_lines(const std::string& bytes, std::size_t max, std::size_t step,
                         const LineMarks& marks) {
  TextReader reader(chunked(bytes, step));
  MarkedLines lines;
  reader.for_each_line_holding(max, marks, [&](std::string_view line, MarksHeld held) {
    // Copies the text out of the view, since the list is returned after the reader is destroyed.
    lines.push_back({std::string(line), held.first, held.second});
  });
  return lines;
}

// What every line holding a mark is, by the plain reading: each line as
// next_line gives it, looked at whole.
MarkedLines lines_holding(const std::string& bytes, std::size_t max, const LineMarks& marks) {
  TextReader reader(chunked(bytes, 1 << 20));
  MarkedLines lines;
  std::string_view line;
  while (reader.next_line(line, max)) {
    const bool first = line.find(marks.first) != std::string_view::npos;
    // find gives 0 for an empty string, so without the emptiness test an unused second mark would
    // seem held by every line.
    const bool second = !marks.second.empty() && line.find(marks.second) != std::string_view::npos;
    if (first || second) {
      lines.push_back({std::string(line), first, second});
    }
  }
  return lines;
}

constexpr LineMarks LOG_MARKS{"1:", "wins="};
// Fill sizes that end fills inside marks and lines, and one far larger than
// the reader's buffer.
constexpr std::size_t STEPS[] = {1, 2, 3, 5, 64, 1000, 1 << 20};

TEST(MarkedLinesTest, TheLinesThatHoldAMarkAtEveryBoundary) {
  const std::string long_rest(70000, 'y');  // longer than the reader's buffer
  struct Case {
    const char* name;
    std::string bytes;
    MarkedLines lines;  // with the longest line read 255 characters
  };
  // Two rows differ by one byte at the cut: 250 + 5 ends "wins=" at 255, so it is held, while 251
  // + 5 makes 256 and loses the "=". The 65532 line ends put "wins=" at offset 65534, so it lies
  // across offset 65536.
  const Case cases[] = {
      {"marks in some lines",
       "x wins=1\nnone\nMatch 1: y\nwin s=\n",
       {{"x wins=1", false, true}, {"Match 1: y", true, false}}},
      {"both marks in one line", "1: wins=\n", {{"1: wins=", true, true}}},
      {"a mark split across the reader's fills",
       std::string(65532, '\n') + "a wins=1\n" + std::string(65530, '\n') + "b 1:\n",
       {{"a wins=1", false, true}, {"b 1:", true, false}}},
      {"a line longer than a fill, its mark within the cut",
       "wins=" + long_rest + "\n1: next\n",
       {{("wins=" + long_rest).substr(0, 255), false, true}, {"1: next", true, false}}},
      {"a mark ending the cut",
       std::string(250, 'x') + "wins=" + long_rest + "\n",
       {{std::string(250, 'x') + "wins=", false, true}}},
      {"a mark cut in two by the cut",
       std::string(251, 'x') + "wins=\n1:\n",
       {{"1:", true, false}}},
      {"a mark only past the cut", std::string(300, 'x') + "wins=1: \n", {}},
      {"CR LF line ends",
       "a wins=\r\n\r\nb 1:\r\nc\r\n",
       {{"a wins=", false, true}, {"b 1:", true, false}}},
      {"CR line ends", "a wins=\rb\r1:\r\r", {{"a wins=", false, true}, {"1:", true, false}}},
      {"a CR LF split across fills",
       std::string(65535, 'z') + "\r\nwins=\n",
       {{"wins=", false, true}}},
      {"a byte 26 ends the file", "a wins=\x1a wins=\n1:\n", {{"a wins=", false, true}}},
      {"a byte 26 ends a line after others",
       "1:\na wins=\x1a wins=\n1:\n",
       {{"1:", true, false}, {"a wins=", false, true}}},
      {"a byte 26 right after a line end", "a 1:\n\x1a wins=\n", {{"a 1:", true, false}}},
      {"a byte 26 before any mark", "\x1awins=\n", {}},
      {"no final line end", "x\nwins=", {{"wins=", false, true}}},
      {"no final line end after a long line", long_rest + "\nwins=1:", {{"wins=1:", true, true}}},
      {"an empty file", "", {}},
      {"line ends only", "\n\r\n\r\r\n", {}},
  };
  for (const Case& c : cases) {
    // Checks the plain reading first and stops on a difference, as the tests below use it as their
    // measure.
    ASSERT_EQ(lines_holding(c.bytes, 255, LOG_MARKS), c.lines) << c.name;
    for (const std::size_t step : STEPS) {
      EXPECT_EQ(marked_lines(c.bytes, 255, step, LOG_MARKS), c.lines)
          << c.name << ", step " << step;
    }
  }
}

TEST(MarkedLinesTest, OneMarkAndLinesCutShort) {
  const std::string bytes = "Match 1:  cycles = 1000:\ncycles=2\n  cycles = 3:\ncycles =";
  const LineMarks cycles{"cycles =", {}};
  for (const std::size_t max :
       {std::size_t{255}, std::size_t{12}, std::size_t{8}, std::size_t{0}}) {
    for (const std::size_t step : STEPS) {
      EXPECT_EQ(marked_lines(bytes, max, step, cycles), lines_holding(bytes, max, cycles))
          << max << " " << step;
    }
  }
  // With a limit of 10 the first line is cut before its mark, "cycles=2" lacks the space, and "
  // cycles =" just fits with 2 + 8 bytes.
  EXPECT_EQ(marked_lines(bytes, 10, 3, cycles),
            (MarkedLines{{"  cycles =", true, false}, {"cycles =", true, false}}));
}

TEST(MarkedLinesTest, SeededRandomTextsGiveTheLinesOfThePlainReading) {
  // Pieces that make marks, near-marks, line ends of every kind and long runs
  // stand everywhere, also across fills.
  const std::string pieces[] = {"1:",   "wins=", "win", "1", ":", "\n", "\r",
                                "\r\n", "x",     " ",   "=", "w", "s=", "\n\n"};
  // The standard fixes the output of mt19937, so this seed gives the same texts on each run.
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const std::size_t size = random() % 3000;
    while (bytes.size() < size) {
      // Of the 40 values, 0 to 13 choose a piece, 14 to 37 a single letter (14 gives 'o', 26 gives
      // 'a'), and 38 and 39 a run of up to 399 bytes.
      const unsigned pick = random() % 40;
      if (pick < std::size(pieces)) {
        bytes += pieces[pick];
      } else if (pick < 38) {
        bytes += static_cast<char>('a' + pick % 26);
      } else {
        bytes += std::string(random() % 400, 'r');  // lines past the cut
      }
    }
    if (random() % 3 == 0) {
      // The + 1 lets byte 26 also land at the very end, and avoids a remainder by zero when the
      // text is empty.
      bytes.insert(random() % (bytes.size() + 1), 1, '\x1a');
    }
    const std::size_t max = random() % 4 == 0 ? random() % 20 : 255;
    // A step of 0 would make the source return 0 bytes, just as it does at its end, so the steps
    // start at 1.
    const std::size_t step = 1 + random() % 300;
    ASSERT_EQ(marked_lines(bytes, max, step, LOG_MARKS), lines_holding(bytes, max, LOG_MARKS))
        << "round " << round << ", max " << max << ", step " << step << ": "
        << testing::PrintToString(bytes);
  }
}

}  // namespace

}  // namespace zentorio
