#include "creator/tournament_settings.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

TEST(PresetRepetitions, EveryPairMeetsInAtLeastAThousandMatches) {
  const struct {
    int robots;
    int repetitions;
  } cases[] = {{4, 1000}, {5, 334}, {6, 167}, {7, 100}, {8, 67}, {10, 36}, {12, 23},
               {16, 11},  {20, 7},  {21, 6},  {22, 6},  {23, 5}, {24, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(preset_repetitions(c.robots), c.repetitions) << c.robots;
    // Each pair meets in (n - 2)(n - 3) / 2 combinations.
    EXPECT_GE(c.repetitions * (c.robots - 2) * (c.robots - 3) / 2, 1000) << c.robots;
  }
}

TEST(TypedSetting, TextAsTypedDecimalForHexadecimalNothingForTheDefault) {
  const struct {
    const char* typed;
    bool taken;
    std::int32_t number;
    const char* text;
  } cases[] = {
      {"250", true, 250, "250"},
      {"0100", true, 100, "0100"},  // the text stays as typed
      {"+7", true, 7, "+7"},
      {"$64", true, 100, "100"},  // the simulator plays what is announced
      {"$fFfF", true, 65535, "65535"},
      {"+$10", true, 16, "16"},
      {" 5", true, 5, "5"},  // "-m 5" would reach the simulator as two arguments
      {"\t 25", true, 25, "25"},
      {"1", true, 1, "1"},
      {"", false, 0, ""},
      {"abc", false, 0, ""},
      {"0", false, 0, ""},
      {"-5", false, 0, ""},
      {"$", false, 0, ""},
      {"12 ", false, 0, ""},  // a trailing blank makes it malformed
  };
  for (const auto& c : cases) {
    const auto setting = typed_setting(c.typed);
    ASSERT_EQ(setting.has_value(), c.taken) << c.typed;
    if (c.taken) {
      EXPECT_EQ(setting->number, c.number) << c.typed;
      EXPECT_EQ(setting->text, c.text) << c.typed;
    }
  }
}

}  // namespace

}  // namespace zentorio
