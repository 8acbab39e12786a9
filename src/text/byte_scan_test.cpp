/*
 * Checks find_first_of, classify_bytes and within_bounds, each in its default form and in its
 * portable twin. The first three tests hold both forms to answers worked out in the test itself,
 * over short texts, one fixed block and one model line. The last test has no such answers: it
 * draws random bytes and asks only that the two forms agree, so an error shared by both would show
 * only in the tests before it. bounds_of builds the low and high texts that within_bounds takes,
 * for the model line and the random texts alike.
 */
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace zentorio {

namespace {

constexpr char CTRL_Z = 26;
// The set passed to classify_bytes; the expected mask in the block test spells out the same five
// bytes by hand, so the two change together.
constexpr std::array<char, 5> BOUNDARIES = {' ', '.', '/', ':', '\\'};

TEST(ByteScanTest, FindsTheFirstOfThreeBytesAtEveryPlace) {
  // Every place within and after steps of 8 and 16 bytes, and the bytes after
  // the end, which are never looked at.
  for (std::size_t size = 0; size < 70; ++size) {
    // With `at` equal to `size` no byte is planted inside the text, so the expected result is
    // `end` itself; size 0 has only this case.
    for (std::size_t at = 0; at <= size; ++at) {
      for (const char hit : {'\n', '\r', CTRL_Z}) {
        std::string text(size + 8, 'x');
        if (at < size) text[at] = hit;
        text[size] = '\n';  // past the end: never found
        const char* begin = text.data();
        const char* end = begin + size;
        EXPECT_EQ(find_first_of(begin, end, '\n', '\r', CTRL_Z) - begin, static_cast<long>(at))
            << size << " " << at;
        EXPECT_EQ(portable::find_first_of(begin, end, '\n', '\r', CTRL_Z) - begin,
                  static_cast<long>(at))
            << size << " " << at;
      }
    }
  }
  // Bytes above 127 are bytes like any other.
  const std::string high = "\xe0\xff\x80=\xbd";
  // One byte given three times makes a search for that byte alone: '=' stands at offset 3, after
  // three bytes above 127.
  EXPECT_EQ(find_first_of(high.data(), high.data() + high.size(), '=', '=', '=') - high.data(), 3);
  EXPECT_EQ(
      find_first_of(high.data(), high.data() + high.size(), '\xbd', '\xbd', '\xbd') - high.data(),
      4);
}

TEST(ByteScanTest, ClassifiesBlocksOfUpTo64Bytes) {
  // The high bytes and "AZaz09" are separate literals because a hex escape takes in every hex
  // digit after it, and 'A' is one. The block is 100 bytes long, so bytes that would match follow
  // `count` in every round, and a bit set for one of them fails the comparison.
  const std::string block = std::string("a.b/c:d\\e f") + "\x7f\x80\xff" + "AZaz09" +
                            std::string(64, 'q') + std::string(16, ' ');
  for (std::size_t count = 0; count <= 64; ++count) {
    std::uint64_t set = 0;
    std::uint64_t range = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = block[i];
      if (c == ' ' || c == '.' || c == '/' || c == ':' || c == '\\') set |= std::uint64_t{1} << i;
      if (c >= 'a' && c <= 'q') range |= std::uint64_t{1} << i;
    }
    for (const ByteMasks masks :
         {classify_bytes(block.data(), count, BOUNDARIES, 'a', 'q'),
          portable::classify_bytes(block.data(), count, BOUNDARIES, 'a', 'q')}) {
      EXPECT_EQ(masks.in_set, set) << count;
      EXPECT_EQ(masks.in_range, range) << count;
    }
  }
  // A range of bytes above 127 compares them unsigned.
  const ByteMasks high = classify_bytes(block.data(), 16, BOUNDARIES, 0x80, 0xff);
  // The first eleven characters fill offsets 0 to 10 and 0x7f stands at 11, just below the range;
  // 0x80 and 0xff stand at 12 and 13, which are the two bits of 0b110 shifted by 11.
  EXPECT_EQ(high.in_range, std::uint64_t{0b110} << 11);
}

// The bounds of a line's shape: its own bytes, or any digit where `digits`
// holds a nonzero byte.
std::pair<std::string, std::string> bounds_of(const std::string& model, const std::string& digits) {
  // `digits` must be at least as long as `model`. An unmarked place keeps low equal to high, so
  // only the model's own byte fits there; model "a1" with the second place marked gives "a0" and
  // "a9".
  std::string low = model;
  std::string high = model;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (digits[i] != 0) {
      low[i] = '0';
      high[i] = '9';
    }
  }
  return {low, high};
}

TEST(ByteScanTest, TellsATextFromItsModelButForDigitsWhereTheyMayDiffer) {
  const std::string model = "   (1)      sniper.r: wins=12 ties=0  \t   (2)        rook.r: wins=3";
  std::string differ(model.size(), '\0');
  // Offsets 27 and 28 are the "12", 35 is the "0" and 66 is the final "3", the last byte of the
  // model. The digits in "(1)" and "(2)" stay unmarked, so changing one must fail.
  for (const std::size_t at : {27u, 28u, 35u, 66u}) differ[at] = 1;  // the figures' digits
  const auto [low, high] = bounds_of(model, differ);
  struct Case {
    const char* name;
    std::string text;
    bool same;
  };
  const Case cases[] = {
      {"the model itself", model, true},
      {"other figures of the same widths",
       "   (1)      sniper.r: wins=99 ties=7  \t   (2)        rook.r: wins=0", true},
      {"a digit where none may differ",
       "   (2)      sniper.r: wins=12 ties=0  \t   (2)        rook.r: wins=3", false},
      {"a non-digit where a digit may differ",
       "   (1)      sniper.r: wins=1  ties=0  \t   (2)        rook.r: wins=3", false},
      {"a byte of a name", "   (1)      sniper.r: wins=12 ties=0  \t   (2)        rook.x: wins=3",
       false},
      {"the last byte", model.substr(0, model.size() - 1) + "4", true},
      {"the last byte, not a digit", model.substr(0, model.size() - 1) + "x", false},
  };
  for (const Case& c : cases) {
    // within_bounds gets one length for all three texts, so a case of another width has to stop
    // here before it is compared.
    ASSERT_EQ(c.text.size(), model.size()) << c.name;
    EXPECT_EQ(within_bounds(c.text.data(), low.data(), high.data(), model.size()), c.same)
        << c.name;
    EXPECT_EQ(portable::within_bounds(c.text.data(), low.data(), high.data(), model.size()), c.same)
        << c.name;
  }
}

TEST(ByteScanTest, TheFastScannersEqualTheirPortableTwinsOnRandomBytes) {
#if !ZENTORIO_BYTE_SCAN_SSE2
  GTEST_SKIP() << "built without the SSE2 scanners: the only ones are the portable twins";
#endif
  // Seeded: the same bytes every run. The alphabet is small, so the bytes
  // looked for stand everywhere, also in runs and at both ends.
  std::mt19937 random(20261222);
  // The NUL is appended by itself because the string built from the literal ends at the first NUL.
  const std::string alphabet = std::string("\n\r\x1a Mw=./:\\\\az09\x80\xff") + '\0';
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 300;
    // The sixteen bytes past `end` are random too, so they often hold bytes that are looked for.
    std::string text(size + 16, 'x');
    for (std::size_t i = 0; i < size + 16; ++i) text[i] = alphabet[random() % alphabet.size()];
    const char* begin = text.data();
    const char* end = begin + size;
    ASSERT_EQ(find_first_of(begin, end, '\n', '\r', CTRL_Z),
              portable::find_first_of(begin, end, '\n', '\r', CTRL_Z))
        << round;
    const std::string_view view(begin, size);
    // The masks have one bit a byte, so at most 64 bytes are classified.
    const std::size_t count = std::min<std::size_t>(size, 64);
    auto low = static_cast<std::uint8_t>(random());
    auto high = static_cast<std::uint8_t>(random());
    if (low > high) std::swap(low, high);
    const ByteMasks a = classify_bytes(begin, count, BOUNDARIES, low, high);
    const ByteMasks b = portable::classify_bytes(begin, count, BOUNDARIES, low, high);
    ASSERT_EQ(a.in_set, b.in_set) << round;
    ASSERT_EQ(a.in_range, b.in_range) << round;
    // A model that differs from the text at a few places, digits or not, with
    // some of them, and some others, allowed to differ.
    std::string model(view);
    std::string differ(size, '\0');
    for (int change = 0; change < 3 && size > 0; ++change) {
      // '/' and ':' are the neighbours just below '0' and just above '9', so the edges of the
      // digit range are tried as well as its inside. An empty text skips the loop, which would
      // otherwise take a remainder by zero.
      model[random() % size] = "0x9/:"[random() % 5];
      differ[random() % size] = static_cast<char>(random() % 2);
    }
    const auto [lows, highs] = bounds_of(model, differ);
    ASSERT_EQ(within_bounds(begin, lows.data(), highs.data(), size),
              portable::within_bounds(begin, lows.data(), highs.data(), size))
        << round;
  }
}

}  // namespace

}  // namespace zentorio
