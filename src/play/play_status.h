// zentorio-play --status: how far the play of a batch file is (lines played,
// lines the last play failed, rate, time left), from its journal alone, while
// the play goes on or after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "play/journal.h"

namespace zentorio {

/// What the status is told from.
struct StatusFacts {
  std::string batch;
  std::size_t lines = 0;            ///< lines of the batch file
  std::size_t played = 0;           ///< lines the journal records as done
  std::vector<PlayMoment> moments;  ///< of the last play, its start first
  bool running = false;             ///< a play holds the batch file now
  std::int64_t now_seconds = 0;     ///< the wall clock's seconds since the epoch
};

/// The lines of the status report.
std::string status_text(const StatusFacts& facts);

}  // namespace zentorio
