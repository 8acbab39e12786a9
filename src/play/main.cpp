// zentorio-play: the program. Everything it does is in run_player; this is
// only the real system it runs on.
#include <string>
#include <vector>

#include "platform/machine_clock.h"
#include "platform/posix_file_system.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "play/player.h"
#include "play/system_waiter.h"

int main(int argc, char** argv) {
  zentorio::SignalWatch signals;
  zentorio::PosixFileSystem disk;
  zentorio::SystemWaiter waiter(signals, zentorio::machine_clock());
  zentorio::PlayerSystem system{disk, zentorio::machine_clock(), waiter,
                                zentorio::standard_error_is_terminal()};
  return zentorio::run_player(std::vector<std::string>(argv + 1, argv + argc), system);
}
