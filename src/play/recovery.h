// After a kill or a power cut: the appends the journal announced and never
// recorded as done. Each is found whole in its log (and counts as done), or
// cut short (and is cut back off, its line played again), or not there at
// all. Bytes after it that this player did not append are never cut: the log
// is then left as it is and the play refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "play/journal.h"

namespace zentorio {

/// A log to cut back to where a cut-short append began.
struct LogCut {
  std::string log;
  std::uint64_t size = 0;
};

/// What to do about the open appends.
struct RecoveryPlan {
  std::vector<std::size_t> whole_lines;  ///< appended whole: done
  std::vector<LogCut> cuts;
  /// Why a log cannot be put right; the play is refused when there is one.
  std::vector<std::string> refusals;
};

/// Looks at the log of each open intent (`log_of` names it) and plans what to do.
RecoveryPlan plan_recovery(FileSystem& disk, const std::vector<Intent>& open_intents,
                           const std::function<std::string(std::size_t line)>& log_of);

/// Makes the cuts of `plan`.
Status cut_back(FileSystem& disk, const RecoveryPlan& plan);

}  // namespace zentorio
