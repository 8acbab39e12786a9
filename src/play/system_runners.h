// The places of a play on the real system: simulator runs started as children
// of the player here, GNU parallel for the other hosts.
#pragma once

#include "play/runner_maker.h"

namespace zentorio {

/// RunnerMaker of LocalRunner and RemoteRunner.
class SystemRunners : public RunnerMaker {
 public:
  std::unique_ptr<Runner> here(std::size_t slots, const std::string& input_file,
                               std::optional<int> timeout_seconds) override;
  std::unique_ptr<Runner> host(FileSystem& disk, const Host& host, std::size_t index,
                               const RemoteSetup& setup, std::int64_t now) override;
};

}  // namespace zentorio
