// The rapimet program from its title to its last line: the notice, the wait
// for Enter, the processor class and the speed figure or the reason for none.
#pragma once

#include <string_view>

#include "platform/file_system.h"
#include "text/console_streams.h"

namespace zentorio {

/// Runs rapimet with its first argument (empty when none was given) and
/// returns the exit code: 0 on every ending it reports itself, 101 when the
/// screen cannot be written, so a lost figure never passes for a measured one.
int run_rapimet(std::string_view argument, KeyboardInput& keyboard, ScreenOutput& screen,
                FileSystem& disk);

}  // namespace zentorio
