// Moments as a person reads them: a date and a time of day in local time.
#pragma once

#include <cstdint>
#include <string>

namespace zentorio {

/// `seconds` since the epoch as "YYYY-MM-DD HH:MM:SS" in local time.
std::string local_date_time(std::int64_t seconds);

/// Sleeps `seconds`, or less when a signal arrives.
void sleep_seconds(int seconds);

}  // namespace zentorio
