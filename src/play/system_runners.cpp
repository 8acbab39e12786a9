/*
 * Builds the real runners of a play: each call makes a new one from its arguments and hands its
 * ownership to the caller, keeping nothing between calls.
 */
#include "play/system_runners.h"

#include "play/local_runner.h"

namespace zentorio {

std::unique_ptr<Runner> SystemRunners::here(std::size_t slots, const std::string& input_file,
                                            std::optional<int> timeout_seconds) {
  return std::make_unique<LocalRunner>(slots, input_file, timeout_seconds);
}

std::unique_ptr<Runner> SystemRunners::host(FileSystem& disk, const Host& host, std::size_t index,
                                            const RemoteSetup& setup, std::int64_t now) {
  return std::make_unique<RemoteRunner>(disk, host, index, setup, now);
}

}  // namespace zentorio
