/*
 * Pins the exact text of each format, above all at the edges: a width that is too small or 0, a
 * cut longer than the text, and rounding.
 */
#include "dialogue/format.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

TEST(FormatTest, WholeNumbers) {
  EXPECT_EQ(format_whole(0), "0");
  EXPECT_EQ(format_whole(-42), "-42");
  // This value is above 2147483647, so a signed 32-bit parameter could not carry it.
  EXPECT_EQ(format_whole(3921225000LL), "3921225000");
  EXPECT_EQ(format_whole(7, 3), "  7");
  EXPECT_EQ(format_whole(-7, 3), " -7");
  EXPECT_EQ(format_whole(12345, 3), "12345");  // a wider number is written in full
  EXPECT_EQ(format_whole(5, 0), "5");
}

TEST(FormatTest, TextsInAWidthAndCut) {
  EXPECT_EQ(format_text("killer.r", 10), "  killer.r");
  EXPECT_EQ(format_text("abcdefghijkl", 10), "abcdefghijkl");
  EXPECT_EQ(cut_text("1234567", 6), "123456");
  EXPECT_EQ(cut_text("12", 6), "12");
}

TEST(FormatTest, RealsInFixedPoint) {
  // "47.2" fills the four columns exactly, "0.0" needs one blank and "100.0" overflows them uncut.
  EXPECT_EQ(format_real(47.2222, 4, 1), "47.2");
  EXPECT_EQ(format_real(0.0, 4, 1), " 0.0");
  EXPECT_EQ(format_real(100.0, 4, 1), "100.0");
  EXPECT_EQ(format_real(33.3333, 0, 1), "33.3");
  // Rounded to the nearest whole number, not truncated, which would give 209.
  EXPECT_EQ(format_real(209.99, 0, 0), "210");
  EXPECT_EQ(format_real(0.492, 0, 0), "0");
  EXPECT_EQ(format_real(1e20, 0, 0), "100000000000000000000");  // no exponent
}

}  // namespace

}  // namespace zentorio
