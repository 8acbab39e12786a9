// Directories of a program's own for work in progress: made private, found
// again by their name's start when an earlier run left them, removed whole.
#pragma once

#include <string>
#include <vector>

#include "text/status.h"

namespace zentorio {

/// Whether `path` is a directory this program can make entries in.
bool is_writable_directory(const std::string& path);

/// Makes a new directory `parent`/`prefix`XXXXXX that only this user may
/// enter; its name, or the reason there is none.
Result<std::string> make_scratch_directory(const std::string& parent, const std::string& prefix);

/// The names of the entries of `directory` that start with `prefix`.
std::vector<std::string> entries_starting_with(const std::string& directory,
                                               const std::string& prefix);

/// Removes `path` with everything in it (links are removed, not followed).
void remove_directory_tree(const std::string& path);

}  // namespace zentorio
