// stop_program: how a utility ends the whole program from inside its dialogue.
#pragma once

#include "text/program_exit.h"

namespace zentorio {

/// Ends the program at once with `exit_code`; what was written stays on the screen.
[[noreturn]] inline void stop_program(int exit_code) { throw ProgramExit{exit_code}; }

}  // namespace zentorio
