/*
 * Checks the letter and digit helpers at the edges of their ranges, where a wrong comparison would
 * show.
 */
#include "text/ascii.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

TEST(AsciiTest, LowersOnlyTheLettersAToZ) {
  EXPECT_EQ(lower_letters("KILLER.R"), "killer.r");
  EXPECT_EQ(lower_letters("Spot_2-X.R"), "spot_2-x.r");
  EXPECT_EQ(lower_letters("\xc8\xc9@[`{"), "\xc8\xc9@[`{");
  EXPECT_EQ(lower_letters(""), "");
}

TEST(AsciiTest, UppersAndDigitsOnlyInTheirRanges) {
  // The neighbours of each range stay as they are.
  const std::string bytes = "`az{@AZ[/09:\xe0\xc8";
  std::string upper;
  std::string digits;
  for (const char c : bytes) {
    upper.push_back(upper_letter(c));
    if (is_digit(c)) {
      digits.push_back(c);
    }
  }
  // Only a and z change; the two bytes above 127 come through untouched.
  EXPECT_EQ(upper, "`AZ{@AZ[/09:\xe0\xc8");
  // '/' and ':' stand right beside 0 and 9 and are left out.
  EXPECT_EQ(digits, "09");
}

}  // namespace

}  // namespace zentorio
