/*
 * Checks the estimate with tables of inputs and expected results, from the finished lines down to
 * the start-up charge, the match time constant and the duration format. Many rows sit on either
 * side of a threshold or a rounding point, so a shifted comparison shows up.
 */
#include "creator/estimate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentorio {

namespace {

// The wording is spelled out again here, so a changed word or space in the output fails the test.
std::string batch_space(const char* kb) {
  return std::string("Spazio su disco necessario per il file batch  : ") + kb + "kB circa";
}
std::string log_space(const char* kb) {
  return std::string("Spazio su disco necessario per il file di log : ") + kb + "kB circa";
}

TEST(Estimate, WorkedExamples) {
  // In the first row the effective speed is 5000 + 5000 / 3 = 6666, so 600 matches take 600 *
  // 100000 / 6666 = 9000 seconds. Six starts at 3 seconds add 18, and 9018 seconds show as 2h
  // 30min. The log takes 600 * 0.35 = 210 kB.
  const struct {
    const char* name;
    EstimateInputs inputs;  // speed, robots per match, combinations, repetitions, cycles
    std::vector<std::string> lines;
  } cases[] = {
      {"two per match",
       {5000, 2, 6, 100, 200000},
       {"Tempo stimato : 2h 30min.", batch_space("0"), log_space("210")}},
      {"three per match",
       {5000, 3, 4, 100, 200000},
       {"Tempo stimato : 1h 46min.", batch_space("0"), log_space("140")}},
      {"a lower cycle limit",
       {5000, 2, 6, 100, 100000},
       {"Tempo stimato : 1h 45min.", batch_space("0"), log_space("210")}},
      {"a negative time", {5000, 2, 6, 100, 1000}, {"Tempo stimato : Non computabile."}},
      {"a zero match time",
       {5000, 2, 6, 100, 19999},
       {"Tempo stimato : 18sec.", batch_space("0"), log_space("210")}},
      {"a slow machine",
       {800, 2, 1, 1, 200000},
       {"Tempo stimato : 1min.", batch_space("0"), log_space("0")}},
      // -100 / 5000 truncates toward zero, so only the start-up charge is left.
      {"a small negative quotient",
       {5000, 4, 1, 1, 19976},
       {"Tempo stimato : 3sec.", batch_space("0"), log_space("0")}},
      {"no combinations",
       {5000, 4, 0, 100, 200000},
       {"Tempo stimato : 0sec.", batch_space("0"), log_space("0")}},
      // 3921225000 matches leave the 32-bit range; the figure is still the true one.
      {"100 robots, 4 per match, 1000 repetitions",
       {5000, 4, 3921225, 1000, 200000},
       {"Tempo stimato : 21787851h 1min.", batch_space("321540"), log_space("1372428750")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(estimate_lines(c.inputs), c.lines) << c.name;
  }
}

// The match time constant rounds to 0 at 19999 cycles, which removes the division's share. Each
// threshold belongs to the faster group: 2999 still costs 4 seconds, 3000 costs 3.
TEST(Estimate, StartUpChargeFallsAtEachSpeedThreshold) {
  // One combination of one match at 19999 cycles costs the start-up charge alone.
  const struct {
    std::int32_t speed;
    std::int64_t seconds;
  } cases[] = {{1, 5},    {999, 5},   {1000, 4},  {2999, 4},  {3000, 3},
               {9999, 3}, {10000, 2}, {19999, 2}, {20000, 1}, {2147483647, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(estimated_seconds({c.speed, 4, 1, 1, 19999}), c.seconds) << c.speed;
  }
}

// Results move in steps of 100. For 100000 cycles, 1000 * (5 - 4.30103) = 698.97 rounds to 699 and
// gives 69900. The neighbours 19976 and 19977 fall on either side of -0.5 before rounding, hence
// -100 and 0.
TEST(Estimate, MatchTimeConstantFromTheCycleLimit) {
  const struct {
    std::int32_t cycles;
    std::int64_t constant;
  } cases[] = {{1, -430100},     {1000, -130100},  {19976, -100},   {19977, 0},
               {20023, 0},       {20024, 100},     {100000, 69900}, {199999, 100000},
               {200000, 100000}, {200001, 100000}, {999999, 169900}};
  for (const auto& c : cases) {
    EXPECT_EQ(match_time_constant(c.cycles), c.constant) << c.cycles;
  }
}

// The limits are strict: 60 stays in seconds and 3600 in minutes. The same holds for the rest
// after the hours, so 3660 shows no minutes while 3661 shows one.
TEST(Estimate, DurationShownInHoursMinutesOrSeconds) {
  const struct {
    std::int64_t seconds;
    const char* shown;
  } cases[] = {{0, "0sec."},     {60, "60sec."},     {61, "1min."},      {98, "1min."},
               {3600, "60min."}, {3601, "1h."},      {3661, "1h 1min."}, {3660, "1h."},
               {7260, "2h."},    {7261, "2h 1min."}, {9018, "2h 30min."}};
  for (const auto& c : cases) {
    EXPECT_EQ(format_duration(c.seconds), c.shown) << c.seconds;
  }
}

}  // namespace

}  // namespace zentorio
