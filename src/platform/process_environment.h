// What a program learns of where it runs: its environment, its current
// directory, the machine's name and its processors, and the programs on its PATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentorio {

/// The value of the environment variable `name`; nothing when it is not set.
std::optional<std::string> environment_variable(const std::string& name);

/// The current directory's absolute name; empty when it cannot be told.
std::string current_directory();

/// This program's process number.
int process_number();

/// This machine's name, as `uname -n` gives it.
std::string host_name();

/// The processors this program may run on now (at least 1).
int processor_count();

/// The file that running `name` would start: `name` itself when it holds a
/// "/", else the first executable file of that name in the PATH's
/// directories; empty when there is none.
std::string find_program(std::string_view name);

/// Gives the memory freed by the program back to the system where its
/// allocator keeps it (after a large step, such as ordering a tournament).
void release_free_memory();

}  // namespace zentorio
