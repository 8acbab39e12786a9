/*
 * Checks the strict parser word by word, then the variant that skips leading blanks before it
 * applies the same rule. Results are compared as optionals, so a malformed word cannot pass for
 * the number 0.
 */
#include "dialogue/typed_number.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

struct NumberCase {
  const char* typed;
  std::optional<std::int32_t> value;
};

TEST(TypedNumberTest, WellFormedAndMalformedWords) {
  // The pairs around the limits matter most: 2147483647 and -2147483648 are accepted, and one step
  // beyond either is not. "$FFFFFFFF" is 4294967295 and so out of range; it does not wrap to -1.
  // The sign must come before the "$", which makes "-$10" -16 and "$-1" malformed. The lowest
  // value is written as a subtraction because 2147483648 does not fit an int.
  const NumberCase cases[] = {NumberCase{"7", 7},
                              NumberCase{"+7", 7},
                              NumberCase{"-7", -7},
                              NumberCase{"0100", 100},
                              NumberCase{"$1F", 31},
                              NumberCase{"$1f", 31},
                              NumberCase{"-$10", -16},
                              NumberCase{"+$10", 16},
                              NumberCase{"2147483647", 2147483647},
                              NumberCase{"-2147483648", -2147483647 - 1},
                              NumberCase{"$7FFFFFFF", 2147483647},
                              NumberCase{"12abc", std::nullopt},
                              NumberCase{"+", std::nullopt},
                              NumberCase{"-", std::nullopt},
                              NumberCase{"$", std::nullopt},
                              NumberCase{"2147483648", std::nullopt},
                              NumberCase{"-2147483649", std::nullopt},
                              NumberCase{"$FFFFFFFF", std::nullopt},
                              NumberCase{"$G", std::nullopt},
                              NumberCase{"1.5", std::nullopt},
                              NumberCase{"", std::nullopt},
                              NumberCase{"99999999999999999999", std::nullopt},
                              NumberCase{"--1", std::nullopt},
                              NumberCase{"$-1", std::nullopt}};
  for (const NumberCase& c : cases) {
    EXPECT_EQ(parse_typed_number(c.typed), c.value) << c.typed;
  }
}

TEST(TextToNumberTest, SkipsLeadingBlanksButNotTrailingOnes) {
  EXPECT_EQ(text_to_number("250"), 250);
  EXPECT_EQ(text_to_number("  250"), 250);
  EXPECT_EQ(text_to_number("\t250"), 250);
  EXPECT_EQ(text_to_number("$64"), 100);
  // The blank reaches the parser as a character that is no digit, so it spoils the number although
  // the digits before it are good.
  EXPECT_EQ(text_to_number("250 "), std::nullopt);
  EXPECT_EQ(text_to_number("2 5"), std::nullopt);
  EXPECT_EQ(text_to_number(""), std::nullopt);
  // Skipping the blanks leaves an empty word, which gives the same result as an empty text.
  EXPECT_EQ(text_to_number("   "), std::nullopt);
  EXPECT_EQ(text_to_number("abc"), std::nullopt);
}

}  // namespace

}  // namespace zentorio
