// Standard input as a stream of bytes, for a program that reads a file named "-".
#pragma once

#include <memory>

#include "text/byte_stream.h"

namespace zentorio {

/// Standard input, read as it comes; a read error throws RunTimeError 100.
std::unique_ptr<ByteSource> standard_input_source();

}  // namespace zentorio
