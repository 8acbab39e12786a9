// Where the player gets its places from: the runner of this machine and one
// for each other host. The program binds it to the runners that start real
// processes; tests bind it to runners that play in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "play/host_list.h"
#include "play/remote_runner.h"
#include "play/runner.h"

namespace zentorio {

/// Makes the places of a play.
class RunnerMaker {
 public:
  virtual ~RunnerMaker() = default;
  /// This machine, `slots` runs at once, play runs reading `input_file`.
  virtual std::unique_ptr<Runner> here(std::size_t slots, const std::string& input_file,
                                       std::optional<int> timeout_seconds) = 0;
  /// The host `host`, number `index` of the play (see RemoteRunner).
  virtual std::unique_ptr<Runner> host(FileSystem& disk, const Host& host, std::size_t index,
                                       const RemoteSetup& setup, std::int64_t now) = 0;
};

}  // namespace zentorio
