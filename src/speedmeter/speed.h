// The speed figure of rapimet: the work of the reference run for a processor
// class, divided by the run's duration between the times of day of its two
// marker files, in units of 100.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace zentorio {

/// The constants of one processor class.
struct ProcessorClass {
  std::int64_t work = 0;        ///< the work W that the reference run stands for
  std::int64_t correction = 0;  ///< seconds c taken off the measured duration
};

/// The class named by the first character of rapimet's argument ("2", "3" or
/// "4"; what follows it does not matter); nothing for any other argument.
std::optional<ProcessorClass> processor_class(std::string_view argument);

/// Seconds from `start` to `end` by their times of day alone; negative when
/// `end` is the earlier one, as after midnight.
std::int64_t elapsed_seconds(const TimeOfDay& start, const TimeOfDay& end);

/// How a measurement ended.
enum class SpeedOutcome {
  measured,         ///< the figure is valid
  files_not_found,  ///< a marker file could not be opened
  invalid_time,     ///< the corrected duration is zero or negative
};

/// A speed figure, or why there is none.
struct SpeedResult {
  SpeedOutcome outcome = SpeedOutcome::measured;
  std::int32_t figure = 0;  ///< a multiple of 100, when measured
};

/// The speed figure from the marker files' times of modification (nothing
/// for a file that could not be opened): W / (E - c), rounded to the nearest
/// hundred with halves away from zero.
SpeedResult compute_speed(const ProcessorClass& cpu, std::optional<TimeOfDay> start,
                          std::optional<TimeOfDay> end);

}  // namespace zentorio
