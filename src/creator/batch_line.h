// The creator's lines of the tournament batch file, written in the batch-line
// grammar (batch/batch_line.h) for every combination of a tournament.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_line.h"
#include "creator/creator_session.h"

namespace zentorio {

/// Builds the lines of one tournament cheaply: the fixed start and end of the
/// line and every robot's word are prepared once, so a line is a few appends.
class BatchLineBuilder {
 public:
  explicit BatchLineBuilder(const CreatorSession& session);

  /// The line of the combination `robots`, whole however long; valid until the
  /// next call.
  std::string_view line(const Combination& robots);

 private:
  std::string head_;
  std::string tail_;
  /// A blank and each robot's name as it goes into the line.
  std::vector<std::string> words_;
  int robots_per_match_;
  std::string line_;
};

/// The batch line of the combination `robots` of `session`.
std::string format_batch_line(const CreatorSession& session, const Combination& robots);

}  // namespace zentorio
