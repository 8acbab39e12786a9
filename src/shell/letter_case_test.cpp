/*
 * Checks letters, the bytes just outside the letter ranges, bytes above 127 and empty text.
 */
#include "shell/letter_case.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterCaseTest, LowersOnlyTheLettersAToZ) {
  EXPECT_EQ(lower_letters("KILLER.R"), "killer.r");
  EXPECT_EQ(lower_letters("Spot_2-X.R"), "spot_2-x.r");
  EXPECT_EQ(lower_letters("\xc8\xc9@[`{"), "\xc8\xc9@[`{");
  EXPECT_EQ(lower_letters(""), "");
}

}  // namespace
