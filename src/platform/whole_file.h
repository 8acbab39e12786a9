// A small file read whole through the disk interface: a program the player
// looks at, a run's output that GNU parallel left in a file.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace zentorio {

/// Every byte of `path`; empty when it cannot be opened or read.
std::string read_whole_file(FileSystem& disk, const std::string& path);

}  // namespace zentorio
