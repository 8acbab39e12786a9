/*
 * Turns seconds since the epoch into local date and time text, and pauses the calling thread. A
 * moment that localtime_r cannot convert becomes an empty string.
 */
#include "platform/local_time.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace zentorio {

std::string local_date_time(std::int64_t seconds) {
  const auto moment = static_cast<time_t>(seconds);
  struct tm local {};
  if (::localtime_r(&moment, &local) == nullptr) {
    return "";
  }
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void sleep_seconds(int seconds) { ::sleep(static_cast<unsigned>(seconds)); }

}  // namespace zentorio
