// Reading a batch file for the player: every line must be a simulator line of
// the creator's form, naming only robots and a log that the simulator and the
// player can be given exactly as the shell would give them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "play/batch.h"
#include "text/byte_stream.h"
#include "text/shown_text.h"

namespace zentorio {

/// The longest batch line played: far beyond any the creator writes (four
/// robots of 79 characters and a log), and within what a command line sent to
/// another host through GNU parallel may hold.
constexpr std::size_t MAX_BATCH_LINE = 16384;

/// A batch file as read.
struct BatchReading {
  Batch batch;
  /// "CHECKSUM LENGTH" of the whole file, as `cksum` prints it.
  std::string checksum;
  /// What is wrong with the lines that cannot be played, one message each
  /// (at most `MAX_SHOWN_PROBLEMS`), and how many such lines there are in all.
  std::vector<std::string> problems;
  std::size_t problem_count = 0;
};

/// The most problems written out; the rest are counted.
constexpr std::size_t MAX_SHOWN_PROBLEMS = 5;

/// Reads every line of `source`, or stops early when `stopped` says so (it is
/// asked between pieces of the file). A read error throws RunTimeError.
BatchReading read_batch(
    ByteSource& source, const std::function<bool()>& stopped = [] { return false; });

}  // namespace zentorio
