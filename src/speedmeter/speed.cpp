/*
 * Works out the speed figure from a processor class and two times of day, without touching the
 * disk itself. A missing time is reported before the duration is looked at, and a duration of zero
 * or less never reaches the division.
 */
#include "speedmeter/speed.h"

#include <cmath>

namespace zentorio {

std::optional<ProcessorClass> processor_class(std::string_view argument) {
  if (argument.empty()) {
    return std::nullopt;
  }
  switch (argument.front()) {
    case '2':
      return ProcessorClass{20001000, 4};
    case '3':
      return ProcessorClass{40002000, 2};
    case '4':
      return ProcessorClass{100005000, 1};
    default:
      return std::nullopt;
  }
}

std::int64_t elapsed_seconds(const TimeOfDay& start, const TimeOfDay& end) {
  // From 9:59:58 to 10:00:07 this gives 3600 - 3540 - 51 = 9 seconds.
  return std::int64_t{end.hours - start.hours} * 3600 + (end.minutes - start.minutes) * 60 +
         (end.seconds - start.seconds);
}

SpeedResult compute_speed(const ProcessorClass& cpu, std::optional<TimeOfDay> start,
                          std::optional<TimeOfDay> end) {
  if (!start || !end) {
    return {SpeedOutcome::files_not_found, 0};
  }
  const std::int64_t seconds = elapsed_seconds(*start, *end) - cpu.correction;
  if (seconds <= 0) {
    return {SpeedOutcome::invalid_time, 0};
  }
  // std::round takes halves away from zero, as the figure is defined.
  const double hundreds =
      std::round(static_cast<double>(cpu.work) / static_cast<double>(seconds) / 100.0);
  // Rounding comes before the multiplication: 20001000 over 4 seconds is 50002.5 hundreds, so
  // 50003 and a figure of 5000300.
  return {SpeedOutcome::measured, static_cast<std::int32_t>(hundreds) * 100};
}

}  // namespace zentorio
