// Standard output and standard error as a program that reports as it works
// uses them: whole texts written at once, and whether standard error is a
// terminal (where a progress line can be redrawn in place).
#pragma once

#include <string_view>

namespace zentorio {

/// Writes all of `text` to standard output; false when it cannot be written.
bool write_standard_output(std::string_view text);

/// Writes all of `text` to standard error; false when it cannot be written.
bool write_standard_error(std::string_view text);

/// Whether standard error is a terminal.
bool standard_error_is_terminal();

}  // namespace zentorio
