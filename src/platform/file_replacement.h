// Writing a file whole or not at all: its bytes go to a temporary file beside
// it, renamed over its name only once complete and closed.
#pragma once

#include <memory>
#include <string>

#include "text/byte_stream.h"

namespace zentorio {

/// Opens `path` to be written; nullptr when it cannot be created: a read-only
/// file, a directory that cannot be written or does not exist, a directory in
/// its place. A regular file (or a new one) is written under a temporary name
/// in the same directory and replaced on a successful close(); a sink destroyed
/// without one removes the temporary file and the earlier file stays. A
/// symbolic link keeps pointing where it did and its target is replaced. A
/// device or FIFO is written in place.
std::unique_ptr<ByteSink> open_for_replacing(const std::string& path);

}  // namespace zentorio
