// Putting finished runs into their logs so that a kill or a power cut at any
// moment leaves each run in its log whole or not at all: for a group of runs,
// an intent record for each (the log's length and what is to be appended) is
// made durable in the journal, the runs are appended and made durable, and
// then a done record for each is written.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "play/journal.h"

namespace zentorio {

/// A run that played, waiting to be appended.
struct FinishedRun {
  std::size_t line = 0;
  std::string log;     ///< the log its line names
  std::string output;  ///< everything the simulator wrote on its standard output
};

/// Appends the finished runs of a play, one group after another.
class Committer {
 public:
  Committer(FileSystem& disk, JournalFile& journal) : disk_(disk), journal_(journal) {}

  /// Appends every run of `runs` whole to its log. Fails, with the reason,
  /// when a log or the journal cannot be written: the play must stop (what
  /// was appended before stays; the next play puts the rest right).
  Status commit(const std::vector<FinishedRun>& runs);

 private:
  FileSystem& disk_;
  JournalFile& journal_;
};

}  // namespace zentorio
