// Running zentorio as the end-to-end tests do: in a test's directory, with a
// script for standard input; and playing a batch file it wrote through the
// POSIX shell with the stand-in simulator of tests/e2e/stand_in first on the PATH.
#pragma once

#include <string>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

/// build/zentorio run in `dir`, `input` its whole standard input.
ProcessResult zentorio(const TempDir& dir, const std::string& input, ProcessOptions options = {});

/// `sh BATCH_FILE` in `dir`, the one-core way the README shows organisers.
ProcessResult play_batch_file(const TempDir& dir, const std::string& batch_file);

}  // namespace zentorio
