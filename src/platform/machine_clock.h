// The machine's own clocks, behind the Clock interface of the console and the
// creator; only a program's main takes them, and hands them on.
#pragma once

#include "text/clock.h"

namespace zentorio {

/// The machine's steady clock and time of day.
Clock& machine_clock();

}  // namespace zentorio
