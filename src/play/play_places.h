// The places of a play: this machine and the hosts of -S, each a runner the
// lines are handed to, and the scratch directory where the hosts' results
// wait, which goes when the places do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/play_checks.h"
#include "play/play_options.h"
#include "play/play_words.h"
#include "play/runner.h"
#include "play/runner_maker.h"

namespace zentorio {

/// The places of a play; the runs they still run end, then the scratch
/// directory goes, when they are destroyed.
class PlayPlaces {
 public:
  explicit PlayPlaces(OperatingSystem& os) : os_(&os) {}
  PlayPlaces(PlayPlaces&& other) noexcept;
  PlayPlaces& operator=(PlayPlaces&&) = delete;
  ~PlayPlaces();

  /// The places as the dispatcher takes them.
  std::vector<Runner*> runners() const;

  std::vector<std::unique_ptr<Runner>> places;  ///< this machine first, then the hosts
  std::string scratch;                          ///< the hosts' results directory, or empty

 private:
  OperatingSystem* os_;
};

/// Sets up the places of a play of `batch` found by `tools`; ends the play, refused,
/// when the scratch directory cannot be made or the hosts' settings are wrong.
Step<PlayPlaces> set_up_places(const PlayTools& tools, const PlayOptions& options,
                               const Batch& batch, OperatingSystem& os, RunnerMaker& makers,
                               Words& words);

}  // namespace zentorio
