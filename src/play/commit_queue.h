// Commits off the dispatch path: the finished runs are handed to a thread of
// work of their own, which commits what has come in as one group while the
// dispatcher goes on giving the places their next lines. A slow disk then
// makes the groups larger, never a place wait; a kill or a power cut finds
// the logs and the journal as one commit after another leaves them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/operating_system.h"
#include "play/commit.h"
#include "play/journal.h"

namespace zentorio {

/// The runs waiting to be committed, and the thread that commits them.
class CommitQueue {
 public:
  /// Commits into the logs of `disk` and `journal` on `worker`.
  CommitQueue(FileSystem& disk, JournalFile& journal, std::unique_ptr<Worker> worker);
  /// Waits for what was handed over.
  ~CommitQueue();
  CommitQueue(const CommitQueue&) = delete;
  CommitQueue& operator=(const CommitQueue&) = delete;

  /// Hands `runs` over to be committed; waits only while far more than a
  /// group's worth of bytes is waiting already.
  void add(std::vector<FinishedRun> runs);
  /// Hands over journal records (a moment of the play) to be appended after
  /// the runs handed over before them.
  void note(std::string records);
  /// How many runs are in their logs so far.
  std::size_t committed();
  /// Why the commits stopped (a log or the journal that cannot be written);
  /// empty while they go on. Nothing is committed after a failure.
  std::string failure();
  /// Waits until every run handed over is committed, or the commits stopped.
  void wait();

 private:
  void commit_waiting();

  Committer committer_;
  JournalFile& journal_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FinishedRun> runs_;  ///< handed over, not yet taken
  std::string records_;            ///< journal records after them
  std::size_t bytes_ = 0;          ///< of runs_
  bool taken_ = false;             ///< a group is being committed, or posted to be
  std::size_t committed_ = 0;
  std::string failure_;
  std::unique_ptr<Worker> worker_;  // last: it is ended first, its tasks done
};

}  // namespace zentorio
