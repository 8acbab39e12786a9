// The files being written under a temporary name, so that a signal ending the
// program can remove them and leave only whole files behind.
#pragma once

#include <string>

namespace zentorio {

/// Creates `path` (which must not exist) for writing, with the usual
/// permissions (0666 less the umask), and notes it as unfinished; the
/// descriptor, or -1 with errno set when that fails.
int create_unfinished_file(const std::string& path);

/// Renames the unfinished file `path` over `target` and forgets it; false with
/// errno set when the rename fails (the file is then still unfinished).
bool finish_unfinished_file(const std::string& path, const std::string& target);

/// Removes the unfinished file `path` and forgets it.
void discard_unfinished_file(const std::string& path);

/// Removes every unfinished file. Async-signal-safe: the handler of every
/// signal that ends the program calls it (see terminal.cpp) before the
/// program ends by the signal.
void remove_unfinished_files();

}  // namespace zentorio
