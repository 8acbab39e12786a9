#include "text/byte_scan_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zentorio {

namespace {

constexpr char CTRL_Z = 26;

// What gather_marks writes for a text: its places and its line-end words.
struct Gathered {
  std::vector<std::uint32_t> places;
  std::vector<std::uint64_t> line_ends;
  bool operator==(const Gathered&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Gathered& g) {
  return out << "places " << testing::PrintToString(g.places) << ", line ends "
             << testing::PrintToString(g.line_ends);
}

using Gather = std::size_t (*)(const char*, const char*, const MarkSearch&, std::uint32_t*,
                               std::uint64_t*);

// The text is copied into a buffer that holds bytes past its end which would
// make marks, so that a scanner reading past the end shows.
Gathered gathered(Gather gather, const std::string& text, const MarkSearch& search) {
  std::string buffer = text + "wins=1:cycles =\n\x1a";
  Gathered result;
  result.places.assign(text.size() + 1, 0xdeadbeef);
  result.line_ends.assign(line_end_words(text.size()) + 1, 0xdeadbeef);
  const std::size_t count = gather(buffer.data(), buffer.data() + text.size(), search,
                                   result.places.data(), result.line_ends.data());
  result.places.resize(count);
  EXPECT_EQ(result.line_ends.back(), 0xdeadbeef) << "a word past the last written";
  result.line_ends.pop_back();
  return result;
}

std::uint32_t place(std::uint32_t offset, MarkPlace kind) { return offset << 2 | kind; }

TEST(GatherMarksTest, PlacesOfMarksAndStopsAndTheLineEnds) {
  const MarkSearch two{"1:", "wins=", CTRL_Z};
  struct Case {
    const char* name;
    std::string text;
    MarkSearch search;
    std::vector<std::uint32_t> places;
    std::vector<std::uint64_t> line_ends;
  };
  const Case cases[] = {
      {"both marks and a line end",
       "x wins=1:\n",
       two,
       {place(2, SECOND_MARK), place(7, FIRST_MARK)},
       {std::uint64_t{1} << 9}},
      {"marks one after the other",
       "1:1:wins=wins=",
       two,
       {place(0, FIRST_MARK), place(2, FIRST_MARK), place(4, SECOND_MARK), place(9, SECOND_MARK)},
       {0}},
      {"a mark cut by the end is no mark", "a wins", two, {}, {0}},
      {"a mark ending the text", "awins=", two, {place(1, SECOND_MARK)}, {0}},
      {"the stop, and the line ends it makes",
       "\r\n\x1a"
       "1:",
       two,
       {place(2, STOP_PLACE), place(3, FIRST_MARK)},
       {0b111}},
      {"one mark", "cycles = cycles=", {"cycles =", "", CTRL_Z}, {place(0, FIRST_MARK)}, {0}},
      {"line ends in the second word", std::string(64, 'x') + "\n\r", two, {}, {0, 0b11}},
      {"an empty text", "", two, {}, {}},
  };
  for (const Case& c : cases) {
    const Gathered result = gathered(portable::gather_marks, c.text, c.search);
    EXPECT_EQ(result.places, c.places) << c.name;
    EXPECT_EQ(result.line_ends, c.line_ends) << c.name;
  }
}

// A fast twin of the build, and whether this processor runs it.
struct Twin {
  const char* name;
  Gather gather;
  bool runs;
};

// Every fast twin the build has, run here or not: one that this processor
// cannot run is said in the test output as skipped, never silently left out.
std::vector<Twin> fast_twins() {
  std::vector<Twin> twins;
#if ZENTORIO_MARK_SCAN_SSE2
  twins.push_back({"default", gather_marks, true});
  twins.push_back({"sse2", sse2::gather_marks, true});
#endif
#if ZENTORIO_MARK_SCAN_AVX2
  twins.push_back({"avx2", avx2::gather_marks, avx2::available()});
  twins.push_back({"avx512", avx512::gather_marks, avx512::available()});
#endif
  return twins;
}

class FastTwinTest : public testing::TestWithParam<Twin> {};

TEST_P(FastTwinTest, EqualsThePortableOneOnRandomTexts) {
  const Twin twin = GetParam();
  if (!twin.runs) {
    GTEST_SKIP() << "this processor does not run the " << twin.name
                 << " scanner: it is not tested on this machine";
  }
  // Seeded: the same texts every run. The alphabet is small, so marks, their
  // first and last bytes, stops and line ends stand everywhere, also at both
  // ends of the 64-byte steps and past the last whole step.
  const MarkSearch searches[] = {
      {"1:", "wins=", CTRL_Z},
      {"cycles =", "", CTRL_Z},
      {"w", "=", CTRL_Z},
      {"a long mark here", "ab", CTRL_Z},
  };
  const std::string alphabet = std::string("1:wins= cyle\n\r\x1a\x80\xff") + '\0';
  std::mt19937 random(20261222);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 400;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    for (int piece = 0; piece < 4 && size > 0; ++piece) {
      const std::string marks[] = {"1:", "wins=", "cycles =", "a long mark here"};
      const std::string& mark = marks[random() % 4];
      text.replace(random() % size, mark.size(), mark);
    }
    text.resize(size);
    for (const MarkSearch& search : searches) {
      const Gathered plain = gathered(portable::gather_marks, text, search);
      {
        ASSERT_EQ(gathered(twin.gather, text, search), plain)
            << twin.name << ", round " << round << ", marks " << search.first << " "
            << search.second << ": " << testing::PrintToString(text);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GatherMarksTest, FastTwinTest, testing::ValuesIn(fast_twins()),
                         [](const testing::TestParamInfo<Twin>& info) {
                           return std::string(info.param.name);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FastTwinTest);

}  // namespace

}  // namespace zentorio
