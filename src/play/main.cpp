// zentorio-play: the program. Everything it does is in run_player; this is
// only the real system it runs on.
#include <string>
#include <vector>

#include "platform/real_system.h"
#include "platform/stop_signals.h"
#include "play/player.h"
#include "play/system_runners.h"
#include "play/system_waiter.h"

int main(int argc, char** argv) {
  zentorio::SignalWatch signals;
  zentorio::RealSystem os;
  zentorio::SystemWaiter waiter(signals, os.clock());
  zentorio::SystemRunners runners;
  zentorio::PlayerSystem system(os, waiter, runners);
  return zentorio::run_player(std::vector<std::string>(argv + 1, argv + argc), system);
}
