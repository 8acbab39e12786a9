/*
 * Checks the class lookup, the figure and the missing-file outcome of the speed calculation. The
 * first two tests walk tables of cases and label each failure with its row, so a new case needs
 * only a new row.
 */
#include "speedmeter/speed.h"

#include <gtest/gtest.h>

#include <string>

namespace zentorio {

namespace {

// Parts are not padded with zeros: five seconds past ten reads 10:0:5.
std::string shown(const TimeOfDay& time) {
  return std::to_string(time.hours) + ":" + std::to_string(time.minutes) + ":" +
         std::to_string(time.seconds);
}

TEST(SpeedTest, ProcessorClassFromTheFirstCharacter) {
  struct Case {
    std::string argument;
    bool known;
    std::int64_t work;
    std::int64_t correction;
  };
  // "486" and "3x" show that what follows the first character is ignored, " 3" that a leading
  // blank is not skipped.
  const Case cases[] = {
      {"2", true, 20001000, 4},    {"3", true, 40002000, 2},  {"4", true, 100005000, 1},
      {"486", true, 100005000, 1}, {"3x", true, 40002000, 2}, {"x3", false, 0, 0},
      {"", false, 0, 0},           {" 3", false, 0, 0},       {"1", false, 0, 0},
      {"5", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto cpu = processor_class(c.argument);
    // An assertion, so a wrong lookup ends the test here; for unknown arguments the two numbers of
    // the row are not compared.
    ASSERT_EQ(cpu.has_value(), c.known) << c.argument;
    if (cpu) {
      EXPECT_EQ(cpu->work, c.work) << c.argument;
      EXPECT_EQ(cpu->correction, c.correction) << c.argument;
    }
  }
}

TEST(SpeedTest, FigureFromTheMarkerTimes) {
  struct Case {
    char cpu;
    TimeOfDay start;
    TimeOfDay end;
    SpeedOutcome outcome;
    std::int32_t figure;
  };
  constexpr auto measured = SpeedOutcome::measured;
  constexpr auto invalid = SpeedOutcome::invalid_time;
  // The remarks beside the first rows give the hundreds before rounding. In the first, 10:00:00 to
  // 10:16:41 is 1001 seconds; less the correction of 1 that leaves 1000, and 100005000 / 1000 /
  // 100 = 1000.05 rounds to 1000, a figure of 100000. In the last, the times of day alone give
  // -86280 seconds, so the outcome is invalid.
  const Case cases[] = {
      {'4', {10, 0, 0}, {10, 16, 41}, measured, 100000},   // 1000.05 hundreds
      {'2', {10, 0, 0}, {10, 33, 24}, measured, 10000},    // 100.005
      {'3', {10, 0, 0}, {10, 13, 22}, measured, 50000},    // 500.025
      {'2', {10, 0, 0}, {10, 0, 8}, measured, 5000300},    // 50002.5: the half goes up
      {'2', {10, 0, 0}, {10, 0, 5}, measured, 20001000},   // one second left
      {'4', {10, 0, 0}, {10, 0, 2}, measured, 100005000},  // the largest figure of all
      {'4', {8, 0, 0}, {18, 0, 1}, measured, 2800},        // ten hours
      {'2', {2, 0, 0}, {22, 0, 4}, measured, 300},         // twenty hours
      {'4', {0, 0, 0}, {20, 0, 1}, measured, 1400},        // twenty hours, class 4
      {'2', {9, 59, 58}, {10, 0, 7}, measured, 4000200},   // borrowing across the minute
      // No time left once the correction is taken off.
      {'2', {10, 0, 0}, {10, 0, 4}, invalid, 0},
      {'2', {10, 0, 0}, {10, 0, 3}, invalid, 0},
      {'3', {10, 0, 0}, {10, 0, 2}, invalid, 0},
      {'4', {10, 0, 0}, {10, 0, 1}, invalid, 0},
      {'2', {10, 0, 0}, {10, 0, 0}, invalid, 0},
      {'3', {10, 0, 0}, {10, 0, 0}, invalid, 0},
      {'4', {10, 0, 0}, {10, 0, 0}, invalid, 0},
      {'4', {10, 16, 41}, {10, 0, 0}, invalid, 0},  // END.LOG older than START.LOG
      {'4', {23, 59, 0}, {0, 1, 0}, invalid, 0},    // across midnight
  };
  for (const Case& c : cases) {
    const std::string label = std::string(1, c.cpu) + " " + shown(c.start) + " " + shown(c.end);
    // The class is dereferenced unchecked, so each row must name '2', '3' or '4'.
    const SpeedResult result =
        compute_speed(*processor_class(std::string(1, c.cpu)), c.start, c.end);
    EXPECT_EQ(result.outcome, c.outcome) << label;
    EXPECT_EQ(result.figure, c.figure) << label;
  }
}

TEST(SpeedTest, AMissingMarkerFileGivesNoFigure) {
  // With both times present these values give a valid figure, as in the first row of the table
  // above, so the outcome below comes from the missing time alone.
  const ProcessorClass cpu = *processor_class("4");
  const TimeOfDay start{10, 0, 0};
  const TimeOfDay end{10, 16, 41};
  EXPECT_EQ(compute_speed(cpu, std::nullopt, end).outcome, SpeedOutcome::files_not_found);
  EXPECT_EQ(compute_speed(cpu, start, std::nullopt).outcome, SpeedOutcome::files_not_found);
  EXPECT_EQ(compute_speed(cpu, std::nullopt, std::nullopt).outcome, SpeedOutcome::files_not_found);
}

}  // namespace

}  // namespace zentorio
